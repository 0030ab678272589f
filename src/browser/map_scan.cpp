// The scan: hide newboard.map, have the interpreter list the maps into the list file, and read
// it name by name into pages of 105 slots of 16 columns.
#include "browser/browser.h"
#include "browser/browser_texts.h"
#include "browser/page_grid.h"
#include "console/error_codes.h"
#include "console/numbers.h"
#include "console/pc_colors.h"
#include "system/commands.h"
#include "system/files.h"
#include "system/program_end.h"

namespace mapbrowser {
namespace {
constexpr int list_channel = 1;
// A slot's text is the name and then spaces to the slot's end, of which there are as many as a
// name has cells at most.
static_assert(texts::slot_spaces.size() == page::name_cells);
}  // namespace

void Browser::scan_maps() {
  screen_.set_colors(pc_color::yellow, pc_color::red);
  screen_.clear_screen();
  screen_.move_cursor(12, 28);
  screen_.print_line(texts::searching);
  screen_.set_colors(pc_color::light_grey, pc_color::black);
  currentPage = 1;
  run_command(run_, texts::hide_new_board, CommandKind::folder_work);
  // From here on an end the user did not ask for (an error stop, a signal, the end of
  // redirected keys) gives newboard.map its name back and removes the list.
  run_.errorStopCleanup = [this] { put_folder_back(); };
  // The interpreter ends with 0 when it listed maps and with 1 when there were none; any other
  // status says that the list could not be written in full (a full disk, a file in the way of
  // the list): read, it would show too few maps or a cut name, so the run stops here.
  const int status = run_command(run_, texts::list_maps, CommandKind::folder_work);
  if (status == interpreter_status::redirection_refused) {
    // What holds the list's name (a link, a FIFO, a file that may not be written) is not this
    // run's: the clean-up leaves it as it is.
    run_.errorStopCleanup = [this] { give_new_board_back(); };
  }
  if (status != interpreter_status::worked && status != interpreter_status::failed) {
    report_error(run_, error::device_io_error);
  }
  open_input(run_, texts::list_file, list_channel);
  while (~at_end(run_, list_channel) != 0) {
    assign_text(entry, read_field(run_, list_channel));
    mapCount = mapCount + 1;
    const std::int16_t page = round_to_int16(currentPage);
    if (page < 1 || page >= static_cast<int>(PageTable.size())) {
      report_error(run_, error::out_of_string_space);
    }
    // The page string and the name joined, then its spaces: appended in place, with the text
    // store's room taken as for the two joins.
    append_text(PageTable[page], entry,
                right_part(texts::slot_spaces, page::slot_cells - text_length(entry)));
    pageFill = pageFill + 1;
    if (compare_real(pageFill, page::last_slot) == Comparison::greater) {
      pageFill = 0;
      currentPage = currentPage + 1;
    }
  }
  close_channel(run_, list_channel);
  pageCount = currentPage;
  currentPage = 1;
  cursorColumn = 0;
  previousColumn = 0;
  cursorRow = 0;
  previousRow = 0;
}

}  // namespace mapbrowser

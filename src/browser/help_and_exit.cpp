// The help panel laid over the browser screen, and the exit screen with the credits that ends
// the run.
#include "browser/browser.h"
#include "browser/browser_texts.h"
#include "console/pc_colors.h"
#include "system/commands.h"
#include "system/program_end.h"

namespace mapbrowser {

void Browser::show_help() {
  // The panel's own line takes row 24, and the panel the map view's rows.
  detailsRow.clear(screen_);
  screen_.hide_picture();
  screen_.move_cursor(2, 1);
  screen_.set_colors(pc_color::blue, pc_color::light_grey);
  for (int row = 0; row < 21; ++row) screen_.print_text(texts::eighty_spaces);
  screen_.move_cursor(3, 1);
  screen_.print_line("");
  for (const std::string_view line : texts::help_lines) screen_.print_line(line);
  screen_.set_colors(pc_color::light_red, pc_color::blue);
  // "  Press " of the help hint, which the map view's keys have taken the place of.
  screen_.move_cursor(24, 1);
  screen_.print_text(texts::help_hint);
  screen_.move_cursor(24, 9);
  screen_.print_text(texts::any_key);
  wait_for_any_key();
  screen_.set_colors(pc_color::light_grey, pc_color::black);
  screen_.clear_screen();
}

void Browser::quit_browser() {
  screen_.clear_screen();
  screen_.set_colors(pc_color::light_grey, pc_color::black);
  screen_.print_line(texts::band);
  screen_.set_colors(pc_color::black, pc_color::light_grey);
  screen_.print_line(texts::credits_line);
  screen_.print_line(texts::band);
  screen_.print_line("");
  screen_.set_colors(pc_color::light_grey, pc_color::black);
  // The folder is put back by the two commands themselves from here on. What they say stays
  // under the credits; a refusal of the folder also ends the run with its error's status.
  run_.errorStopCleanup = nullptr;
  marks.keep_at_end(run_, *this);
  const bool listRemoved = put_back(texts::delete_list);
  const bool boardBack = put_back(texts::restore_new_board);
  stop_unless_put_back(listRemoved && boardBack);
  end_program(run_);
}

}  // namespace mapbrowser

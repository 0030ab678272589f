// The browser's main loop: after the scan, every pass draws a page, places the cursor and
// waits in the key loop for what comes next. Nothing nests, however many pages are turned.
#include "browser/browser.h"

#include "browser/browser_texts.h"
#include "console/error_codes.h"
#include "system/commands.h"
#include "system/program_end.h"

namespace mapbrowser {

Browser::Browser(Run& run) : run_(run), screen_(*run.screen), keyboard_(*run.keyboard) {}

void Browser::run() {
  scan_maps();
  start_marks();
  Next next = Next::show_page;
  for (;;) {
    // Every way out of the key loop but Esc comes back to a fresh page.
    switch (next) {
      case Next::show_page:
        break;
      case Next::show_help:
        show_help();
        break;
      case Next::quit:
        quit_browser();
      // A program that ran and came back is noted: the game ended, or the editor.
      case Next::play_map:
        if (play_map()) marks.note_play(run_, *this, highlighted_map());
        break;
      case Next::play_without_monsters:
        if (play_without_monsters()) marks.note_play(run_, *this, highlighted_map());
        break;
      case Next::edit_map:
        if (edit_map()) marks.note_edit(run_, *this, highlighted_map());
        break;
    }
    show_page();
    if (update_cursor() == CursorMove::left_page) {
      next = Next::show_page;
    } else {
      next = key_loop();
    }
  }
}

bool Browser::put_back(std::string_view command) {
  return run_command(run_, command, CommandKind::folder_work) != interpreter_status::change_refused;
}

void Browser::stop_unless_put_back(bool putBack) {
  if (!putBack) report_error(run_, error::path_file_access_error);
}

void Browser::give_new_board_back() {
  run_.errorStopCleanup = nullptr;
  marks.keep_at_end(run_, *this);
  stop_unless_put_back(put_back(texts::restore_new_board_if_free));
}

void Browser::put_folder_back() {
  run_.errorStopCleanup = nullptr;
  marks.keep_at_end(run_, *this);
  const bool boardBack = put_back(texts::restore_new_board_if_free);
  const bool listRemoved = put_back(texts::delete_list_if_there);
  stop_unless_put_back(boardBack && listRemoved);
}

}  // namespace mapbrowser

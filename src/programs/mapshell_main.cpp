// mapshell: the command interpreter that the browser hands its command lines to. "/C text"
// runs one command line; without arguments it reads command lines until EXIT or the end of
// its input. The folder it starts in is drive C:. It ends with the interpreter's status for how
// the (last) command went (system/interpreter_status.h, Shell::exit_status).
#include <string>
#include <vector>

#include "host/common/dos_folder_view.h"
#include "host/common/dos_names.h"
#include "host/common/folder_note.h"
#include "host/common/folder_work.h"
#include "host/common/shell_environment.h"
#include "host/common/streams.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  mapbrowser::finish_folder_work_whatever_comes();
  mapbrowser::use_standard_streams_as_bytes();
  const std::vector<std::string> arguments = mapbrowser::program_arguments(argc, argv);
  // The view, with the listings it keeps, lives until the process ends: handing a big folder's
  // names back one by one on the way out would cost about a tenth of listing them.
  static mapbrowser::DosFolderView* const folder = mapbrowser::open_folder_view(".").release();
  // The browser's note on the map it launches saves a read of the folder; nothing that this
  // interpreter starts gets it.
  if (const auto note = mapbrowser::environment_value(mapbrowser::folder_note_entry)) {
    if (const auto read = mapbrowser::read_folder_note(*note)) folder->take_note(*read);
    mapbrowser::set_environment_entry(mapbrowser::folder_note_entry, "");
  }
  mapbrowser::Shell shell(*folder);
  if (arguments.size() >= 2) {
    const std::string& first = arguments[1];
    if (first.size() < 2 || !mapbrowser::equal_ignoring_case(first.substr(0, 2), "/C")) {
      return shell.exit_status(shell.run_interactive());
    }
    // "/C" and the text as separate arguments, as the browser sends them, or "/Ctext".
    std::string text = first.substr(2);
    for (std::size_t i = 2; i < arguments.size(); ++i) {
      if (!text.empty() || i > 2) text += ' ';
      text += arguments[i];
    }
    return shell.exit_status(shell.run_line(text));
  }
  return shell.exit_status(shell.run_interactive());
}

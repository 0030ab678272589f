// mapshell: the command interpreter that the browser hands its command lines to. "/C text"
// runs one command line; without arguments it reads command lines until EXIT or the end of
// its input. The folder it starts in is drive C:.
#include <string>

#include "host/dos_folder.h"
#include "host/dos_names.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  mapbrowser::DosFolder folder(".");
  mapbrowser::Shell shell(folder);
  if (argc >= 2) {
    std::string first = argv[1];
    if (first.size() < 2 || !mapbrowser::equal_ignoring_case(first.substr(0, 2), "/C")) {
      return shell.run_interactive() ? 0 : 1;
    }
    // "/C" and the text as separate arguments, as the browser sends them, or "/Ctext".
    std::string text = first.substr(2);
    for (int i = 2; i < argc; ++i) {
      if (!text.empty() || i > 2) text += ' ';
      text += argv[i];
    }
    return shell.run_line(text) ? 0 : 1;
  }
  return shell.run_interactive() ? 0 : 1;
}

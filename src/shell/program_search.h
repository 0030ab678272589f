// Finding the program a command word names: the current directory of the DOS view first, then
// each directory of the host's PATH, case-insensitively, as given and with the host's program
// extensions (.COM, .EXE and .BAT; on Windows .CMD too, and a name needs one of them).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/common/dos_folder_view.h"

namespace mapbrowser {

struct FoundProgram {
  std::string hostPath;  // absolute
  bool isBatch = false;  // run by the interpreter itself, not started
};

// A program is a regular file that may be executed; a batch file only needs to be there.
// `pathList` is the host's PATH: directories separated by ":" (";" on Windows).
std::optional<FoundProgram> find_program(DosFolderView& folder, std::string_view name,
                                         std::string_view pathList);

}  // namespace mapbrowser

// Directories of the host outside the folder's view, as the program search reads them: the
// directories of PATH, and the host's rules for what names a program. Each system back end
// defines them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mapbrowser {

struct ProgramNameRules {
  // Added in this order to a name that has no extension of its own.
  std::vector<std::string_view> extensions;
  // Those of them that mark a batch file, which the interpreter runs itself.
  std::vector<std::string_view> batchExtensions;
  // Whether a name with none of the extensions may still be a program (Linux: any file that
  // may be executed); on Windows the extension is what makes one.
  bool anyNameMayBeAProgram = true;
  char pathListSeparator = ':';
  char directorySeparator = '/';
};

const ProgramNameRules& program_name_rules();

// The directory a PATH entry names, when it is one to search: one given from the root; "" for
// any other. An empty entry or "." would be the current directory, which is searched first
// anyway. On Windows an entry may stand in double quotes, which are no part of the name.
std::string search_directory(std::string_view entry);

// For each wanted name, the host name in this directory that equals it but for case, or ""
// where there is none (or the directory cannot be read). The exact spelling wins, else the
// first in byte order, so that the choice does not depend on the directory's order.
std::vector<std::string> names_in_directory(const std::string& directory,
                                            const std::vector<std::string>& wanted);

// Whether the file at this absolute path is a program that may be started: a regular file that
// may be executed, or for a batch file a regular file alone.
bool is_program_at(const std::string& path, bool isBatch);

}  // namespace mapbrowser

// Directories of the host outside the folder's view, as the program search reads them: the
// directories of PATH.
#pragma once

#include <string>
#include <vector>

namespace mapbrowser {

// For each wanted name, the host name in this directory that equals it but for case, or ""
// where there is none (or the directory cannot be read). The exact spelling wins, else the
// first in byte order, so that the choice does not depend on the directory's order.
std::vector<std::string> names_in_directory(const std::string& directory,
                                            const std::vector<std::string>& wanted);

// Whether the file at this absolute path is a program that may be started: a regular file that
// may be executed, or for a batch file a regular file alone.
bool is_program_at(const std::string& path, bool isBatch);

}  // namespace mapbrowser

// Where the installed pieces of the program lie relative to one another.
#pragma once

#include <string>

namespace mapbrowser {

// The interpreter that runs the browser's command lines when COMSPEC names none: mapshell
// beside the running executable (the build tree), else in ../libexec/mapbrowser/ (installed).
std::string find_interpreter();

}  // namespace mapbrowser

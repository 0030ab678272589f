// Where our own command interpreter lives: beside the browser's executable, in the build tree
// as in the installed layout.
#pragma once

#include <string>

namespace mapbrowser {

// The path of `mapshell` in the directory of the running executable; empty when that
// directory cannot be found.
std::string interpreter_beside_executable();

}  // namespace mapbrowser

// Running a command line through the command interpreter, with the screen lent to it for as
// long as it runs. The command's own success is not reported.
#pragma once

#include <string_view>

namespace mapbrowser {

void run_command(std::string_view commandText);

// The start of the game or the editor: run_command, and when the interpreter could not start
// the program at all (its status 9009), what it wrote stays on the screen under a prompt until
// a key is pressed.
void run_launch(std::string_view commandText);

}  // namespace mapbrowser

// Running a command line through the command interpreter, with the screen lent to it for as
// long as it runs.
#pragma once

#include <string_view>

#include "system/command_starter.h"
#include "system/interpreter_status.h"

namespace mapbrowser {

class Run;

// Returns the interpreter's exit status, for the one caller that must know whether what the
// command wrote is whole; the others ignore it, as the command's own success is not theirs.
int run_command(Run& run, std::string_view commandText, CommandKind kind = CommandKind::launch);

// The start of the game or the editor: run_command, and when the interpreter could not start
// the program at all (its status 9009), what it wrote stays on the screen under a prompt until
// a key is pressed. Whether the program ran: false when it could not be started.
bool run_launch(Run& run, std::string_view commandText);

}  // namespace mapbrowser

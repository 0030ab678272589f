// Running a command line through the command interpreter, with the screen lent to it for as
// long as it runs. The command's own success is not reported.
#pragma once

#include <string_view>

#include "system/command_starter.h"

namespace mapbrowser {

void run_command(std::string_view commandText, CommandKind kind = CommandKind::launch);

}  // namespace mapbrowser

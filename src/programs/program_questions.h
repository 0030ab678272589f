// The questions that the browser's command line may ask (--help, --version), and the one
// option of a run (--no-state), shared by the program entries of every platform. Arguments never
// touch the folder.
#pragma once

#include <string_view>

#include "host/common/program_host.h"

namespace mapbrowser {

// Whether the arguments after the program's name ask for a run: none, or --no-state alone (as
// often as it is given), which `options` then holds. Anything else is for answer_arguments.
bool arguments_ask_for_a_run(int argc, char** argv, HostOptions& options);

// Answers the arguments after the program's name: for -h or --help (and /? on Windows) the
// usage line, what the program does and its keys, then `help` (what differs between the
// platforms); the version for -V or --version; anything else is refused with status 2. A
// --no-state beside a question changes nothing. Returns the exit status.
int answer_arguments(int argc, char** argv, std::string_view help, std::string_view version,
                     HelpSwitches switches = HelpSwitches::posix);

}  // namespace mapbrowser

// The two ways a run ends: end_program after the exit screen (or at the end of redirected
// input), and report_error when an operation cannot do its job. Both close the open channels,
// give the display back and throw ProgramStop, which run_browser catches to return its exit
// status; library code never calls exit, so a test can run a whole session and look at the
// end. Each acts on the run it is given (system/run.h).
#pragma once

#include <source_location>
#include <string>
#include <string_view>

#include "console/display.h"

namespace mapbrowser {

class Run;

struct ProgramStop {
  int exitStatus;
};

// Writes the report (message, location, and the key prompt when standard input and output are
// both terminals), runs the clean-up, ends the run. The exit status is the error number.
[[noreturn]] void report_error(Run& run, int code,
                               std::source_location where = std::source_location::current());

// Keeps what the screen shows until a key is pressed, under this prompt, when standard input
// and output are both terminals; otherwise returns at once. The prompt is written as the report
// is, so nothing that a command wrote is drawn over. Returns early on a stop request.
void wait_under_prompt(Run& run, std::string_view prompt);

// The end of redirected input: the browser's clean-up, then the end with 0 (or the error of a
// clean-up that failed) and the cursor below the screen. An error stop and a signal end with
// their own status whatever the clean-up met.
[[noreturn]] void end_of_input(Run& run);

// The end that a signal asked for (a hang-up, a request to terminate): the browser's clean-up,
// then the end with the status 128 + the signal's number, as a shell reports such an end.
[[noreturn]] void stop_on_signal(Run& run, int signal);

// Closes every channel, gives the display back with its cursor there, ends the run with this
// status.
[[noreturn]] void end_program(Run& run, int exitStatus = 0,
                              CursorAtEnd cursor = CursorAtEnd::at_output);

// The location part's digits: a 16-bit hash of the source file's name and the line of the
// failing call, "HHHH:HHHH".
std::string error_location(std::source_location where);

}  // namespace mapbrowser

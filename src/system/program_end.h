// The two ways a run ends: end_program after the exit screen (or at the end of redirected
// input), and report_error when an operation cannot do its job. Both close the open channels,
// give the display back and throw ProgramStop, which main catches to return its exit status;
// library code never calls exit, so a test can run a whole session and look at the end.
#pragma once

#include <chrono>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "console/text_screen.h"

namespace mapbrowser {

struct ProgramStop {
  int exitStatus;
};

// What the end of the run needs to know and to reach; set up once at start.
struct RunContext {
  TextScreen* screen = nullptr;
  Keyboard* keyboard = nullptr;
  bool stdinIsTerminal = false;
  // Standard output is the terminal that the screen is drawn on: the report is written onto
  // the screen at its output position.
  bool stdoutIsScreen = false;
  // Where the report goes when standard output is not the screen; standard output by default.
  std::function<void(std::string_view)> standardOutput;
  // The browser's own clean-up after an end that the user did not ask for: an error stop, a
  // signal, the end of redirected input.
  std::function<void()> errorStopCleanup;
  // Exactly 8 characters: names the program in the report's location.
  std::string moduleName = "MAPBROWS";
  std::chrono::milliseconds promptPause{200};
};

RunContext& run_context();

// Routes the console's failures, end requests and stop requests to report_error, end_program
// and stop_on_signal.
void install_run_handlers();

// Writes the report (message, location, and the key prompt when standard input and output are
// both terminals), runs the clean-up, ends the run. The exit status is the error number.
[[noreturn]] void report_error(int code,
                               std::source_location where = std::source_location::current());

// Keeps what the screen shows until a key is pressed, under this prompt, when standard input
// and output are both terminals; otherwise returns at once. The prompt is written as the report
// is, so nothing that a command wrote is drawn over. Returns early on a stop request.
void wait_under_prompt(std::string_view prompt);

// The end that a signal asked for (a hang-up, a request to terminate): the browser's clean-up,
// then the end with the status 128 + the signal's number, as a shell reports such an end.
[[noreturn]] void stop_on_signal(int signal);

// Closes every channel, gives the display back with its cursor there, ends the run with this
// status.
[[noreturn]] void end_program(int exitStatus = 0, CursorAtEnd cursor = CursorAtEnd::at_output);

// The location part's digits: a 16-bit hash of the source file's name and the line of the
// failing call, "HHHH:HHHH".
std::string error_location(std::source_location where);

}  // namespace mapbrowser

// How a console operation that cannot do its job ends the run. The console knows nothing of the
// error report: the run in progress (console_run.h) writes it and ends the program. Outside a
// run (in the console's own tests) the failure is thrown as a plain object.
#pragma once

#include <source_location>

#include "console/error_codes.h"

namespace mapbrowser {

// Thrown when the run in progress does not end the run on an error.
struct ErrorRaised {
  int code;
  std::source_location where;
};

// Thrown when the end of the run is requested and the run in progress does not end it.
struct EndRequested {};

// Thrown when a signal asked for the end and the run in progress does not end it.
struct StopRequested {
  int signal;
};

[[noreturn]] void raise_error(int code,
                              std::source_location where = std::source_location::current());
[[noreturn]] void request_end();
[[noreturn]] void request_stop(int signal);

}  // namespace mapbrowser

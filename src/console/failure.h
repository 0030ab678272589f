// How a console operation that cannot do its job ends the run. The console knows nothing of the
// error report: the system layer installs the handlers that write it and end the program. Without
// them (in the console's own tests) the failure is thrown as a plain object.
#pragma once

#include <source_location>

#include "console/error_codes.h"

namespace mapbrowser {

// Thrown when no error handler is installed, or when an installed one returns.
struct ErrorRaised {
  int code;
  std::source_location where;
};

// Thrown when the end of the run is requested and no end handler is installed.
struct EndRequested {};

// Thrown when a signal asked for the end and no stop handler is installed.
struct StopRequested {
  int signal;
};

using ErrorHandler = void (*)(int code, std::source_location where);
using EndHandler = void (*)();
using StopHandler = void (*)(int signal);

// Installs the handlers; nullptr puts back the throwing defaults. Returns the previous ones.
ErrorHandler set_error_handler(ErrorHandler handler);
EndHandler set_end_handler(EndHandler handler);
StopHandler set_stop_handler(StopHandler handler);

[[noreturn]] void raise_error(int code,
                              std::source_location where = std::source_location::current());
[[noreturn]] void request_end();
[[noreturn]] void request_stop(int signal);

}  // namespace mapbrowser

/*
 * Each function first lets the run in progress throw; the throw after that call keeps the promise
 * never to return.
 */
#include "console/failure.h"

#include "console/console_run.h"

namespace mapbrowser {

void raise_error(int code, std::source_location where) {
  console_run().on_error(code, where);
  throw ErrorRaised{code, where};
}

void request_end() {
  console_run().on_end();
  throw EndRequested{};
}

void request_stop(int signal) {
  console_run().on_stop(signal);
  throw StopRequested{signal};
}

}  // namespace mapbrowser

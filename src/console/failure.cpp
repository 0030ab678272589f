#include "console/failure.h"

namespace mapbrowser {
namespace {
ErrorHandler error_handler = nullptr;
EndHandler end_handler = nullptr;
StopHandler stop_handler = nullptr;
}  // namespace

ErrorHandler set_error_handler(ErrorHandler handler) {
  ErrorHandler previous = error_handler;
  error_handler = handler;
  return previous;
}

EndHandler set_end_handler(EndHandler handler) {
  EndHandler previous = end_handler;
  end_handler = handler;
  return previous;
}

StopHandler set_stop_handler(StopHandler handler) {
  StopHandler previous = stop_handler;
  stop_handler = handler;
  return previous;
}

void raise_error(int code, std::source_location where) {
  if (error_handler != nullptr) error_handler(code, where);
  throw ErrorRaised{code, where};
}

void request_end() {
  if (end_handler != nullptr) end_handler();
  throw EndRequested{};
}

void request_stop(int signal) {
  if (stop_handler != nullptr) stop_handler(signal);
  throw StopRequested{signal};
}

}  // namespace mapbrowser

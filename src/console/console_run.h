// The run in progress as the console sees it: the text store that every value takes room from,
// and where the console's failures, end requests and stop requests go. A run is the one in
// progress for exactly as long as it lives; outside any run a plain one stands in, whose store
// has the standard size and whose failures throw the console's plain objects.
#pragma once

#include <source_location>

#include "console/text_store.h"

namespace mapbrowser {

class ConsoleRun {
 public:
  ConsoleRun();
  virtual ~ConsoleRun();
  ConsoleRun(const ConsoleRun&) = delete;
  ConsoleRun& operator=(const ConsoleRun&) = delete;

  TextStore& text_store() { return store_; }
  // Told apart from every other run of the process, also one made later at the same address.
  unsigned long serial() const { return serial_; }

  // Each may end the run by throwing; when one returns, the console throws its plain object.
  virtual void on_error(int /*code*/, std::source_location /*where*/) {}
  virtual void on_end() {}
  virtual void on_stop(int /*signal*/) {}

 private:
  TextStore store_;
  ConsoleRun* outer_;
  unsigned long serial_;
};

ConsoleRun& console_run();

// The store of the run in progress.
inline TextStore& text_store() {
  return console_run().text_store();
}

}  // namespace mapbrowser

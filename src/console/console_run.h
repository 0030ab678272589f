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

  // Each may end the run by throwing; when one returns, the console throws its plain object.
  virtual void on_error(int /*code*/, std::source_location /*where*/) {}
  virtual void on_end() {}
  virtual void on_stop(int /*signal*/) {}

 private:
  TextStore store_;
  ConsoleRun* outer_;
};

// The program's one global of a run, for text values and the console's failures alone: they
// carry no reference to their run. Everything else is handed the run it acts on.
ConsoleRun& console_run();

// The store of the run in progress.
inline TextStore& text_store() {
  return console_run().text_store();
}

}  // namespace mapbrowser

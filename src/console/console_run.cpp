#include "console/console_run.h"

namespace mapbrowser {
namespace {
// The one global of the run: a text value and a failure deep inside the console carry no
// reference to their run, so they find it here. Set only by a run's own lifetime.
ConsoleRun* in_progress = nullptr;
}  // namespace

ConsoleRun::ConsoleRun() : outer_(in_progress) {
  in_progress = this;
}

ConsoleRun::~ConsoleRun() {
  in_progress = outer_;
}

ConsoleRun& console_run() {
  if (in_progress != nullptr) return *in_progress;
  static ConsoleRun outside_any_run;
  return outside_any_run;
}

}  // namespace mapbrowser

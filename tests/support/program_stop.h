// The end of a run as a test sees it: the status of the ProgramStop that an operation threw.
#pragma once

#include "system/program_end.h"

namespace mapbrowser::testing {

// What stop_status gives for an operation that returned: the run goes on.
inline constexpr int went_on = -1;

// The exit status that the operation ended the run with, or went_on.
int stop_status(const auto& operation) {
  try {
    operation();
  } catch (const ProgramStop& stop) {
    return stop.exitStatus;
  }
  return went_on;
}

}  // namespace mapbrowser::testing

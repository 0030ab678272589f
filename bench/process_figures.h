// What /proc tells about one running process: its context switches (each one a wake-up or a
// preemption), its CPU time and its peak resident memory.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace mapbrowser::bench {

struct ProcessFigures {
  std::uint64_t voluntarySwitches = 0;
  std::uint64_t involuntarySwitches = 0;
  std::uint64_t cpuTicks = 0;        // utime + stime from /proc/<pid>/stat
  std::uint64_t cpuNanoseconds = 0;  // run time from /proc/<pid>/schedstat (0 when missing)
  std::uint64_t peakResidentKb = 0;  // VmHWM
  std::uint64_t wakeups() const { return voluntarySwitches + involuntarySwitches; }
};

// Nothing when the process is gone.
std::optional<ProcessFigures> read_process_figures(pid_t pid);

// Clock ticks a second, for cpuTicks.
long ticks_per_second();

}  // namespace mapbrowser::bench

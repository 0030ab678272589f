// Reading /proc/<pid>/status, stat and schedstat.
#include "process_figures.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace mapbrowser::bench {
namespace {

// Extraction skips the leading blanks and stops at the first character that is no digit, so
// "VmHWM:   1234 kB" gives 1234. Text without a number gives 0.
std::uint64_t number_after(const std::string& line, std::size_t start) {
  std::uint64_t value = 0;
  std::istringstream(line.substr(start)) >> value;
  return value;
}

}  // namespace

// The three files are read one after another, so the figures are not one snapshot of a running
// process.
std::optional<ProcessFigures> read_process_figures(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid);
  ProcessFigures figures;

  std::ifstream status(base + "/status");
  if (!status) return std::nullopt;
  for (std::string line; std::getline(status, line);) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = line.substr(0, colon);
    if (name == "voluntary_ctxt_switches")
      figures.voluntarySwitches = number_after(line, colon + 1);
    if (name == "nonvoluntary_ctxt_switches") {
      figures.involuntarySwitches = number_after(line, colon + 1);
    }
    if (name == "VmHWM") figures.peakResidentKb = number_after(line, colon + 1);
  }

  // The command name in parentheses may hold blanks: the fields count from the last ')'.
  std::ifstream statFile(base + "/stat");
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // Skips the parenthesis and the blank after it, so the first field read is the state, number 3.
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  // Counted as proc(5) counts them: the state is field 3, utime 14 and stime 15.
  std::uint64_t utime = 0;
  std::uint64_t stime = 0;
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index == 14) utime = std::stoull(field);
    if (index == 15) stime = std::stoull(field);
  }
  figures.cpuTicks = utime + stime;

  std::ifstream schedstat(base + "/schedstat");
  // The first number is the time spent on the CPU; if the file cannot be opened, the field keeps
  // its 0.
  schedstat >> figures.cpuNanoseconds;
  return figures;
}

long ticks_per_second() {
  return ::sysconf(_SC_CLK_TCK);
}

}  // namespace mapbrowser::bench

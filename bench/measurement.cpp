// Measuring one run: start to the first complete frame, the key presses, idling, memory, quit.
#include "measurement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <iomanip>
#include <ostream>

namespace mapbrowser::bench {
namespace {

using testing::PtyCell;

// Runs a program in a pseudo-terminal and turns what it sends, and when, into figures. measure_run
// leads: it warms the caches, starts the session, waits for a complete first frame, then measures
// keys and idling if the plan asks for them, and quits. A key's time runs from just before it is
// sent to the last byte received before the output goes quiet. answer_of, median_of, slowest_of
// and print_key_line offer the same way of timing and reporting to the other benchmarks.
double milliseconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Goes row by row from 1, so an index means the same place in two copies of a screen of one size;
// byte_floor relies on that.
std::vector<PtyCell> screen_cells(const PtySession& session) {
  std::vector<PtyCell> cells;
  cells.reserve(static_cast<std::size_t>(session.rows() * session.columns()));
  for (int row = 1; row <= session.rows(); ++row) {
    for (int column = 1; column <= session.columns(); ++column) {
      cells.push_back(session.cell(row, column));
    }
  }
  return cells;
}

// Colours and attributes count as well as the text, so a highlight that moves over unchanged
// letters makes its cells differ.
bool same_cell(const PtyCell& a, const PtyCell& b) {
  return a.text == b.text && a.foreground == b.foreground && a.background == b.background &&
         a.foregroundRgb == b.foregroundRgb && a.backgroundRgb == b.backgroundRgb &&
         a.defaultBackground == b.defaultBackground && a.bold == b.bold && a.reverse == b.reverse &&
         a.blink == b.blink;
}

// Sums the text bytes of the changed cells, leaving out cursor moves and colour sequences. If
// "ABC" becomes "AX ", A is unchanged, X adds 1 and the blank adds nothing, so the floor is 1.
std::size_t byte_floor(const std::vector<PtyCell>& before, const std::vector<PtyCell>& after) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (!same_cell(before[i], after[i]) && after[i].text != " ") bytes += after[i].text.size();
  }
  return bytes;
}

// Presses the key and waits for the whole answer: its first byte, then `settle` of quiet.
KeySample press_and_wait(PtySession& session, VTermKey key, const RunPlan& plan) {
  // The screen is copied before the clock starts, so the copying is not part of the time.
  const std::string before = session.screen_snapshot();
  const std::vector<PtyCell> cellsBefore = screen_cells(session);
  const std::size_t bytesBefore = session.bytes_received();
  const auto sent = Clock::now();
  session.press(key);
  KeySample sample;
  const bool answered = session.wait_until(
      [&](const PtySession& s) { return s.bytes_received() > bytesBefore; }, Milliseconds(2000));
  if (answered) {
    session.wait_idle(plan.settle, Milliseconds(5000));
    // Measured to the last byte, not to now, which leaves the quiet spell out: a last byte 12 ms
    // after the key gives 12, however long settle is.
    sample.milliseconds = milliseconds_between(sent, session.last_output());
  }
  sample.bytes = session.bytes_received() - bytesBefore;
  sample.screenChanged = session.screen_snapshot() != before;
  sample.floorBytes = byte_floor(cellsBefore, screen_cells(session));
  return sample;
}

KeyRun press_repeatedly(PtySession& session, const std::string& name, VTermKey key,
                        const RunPlan& plan) {
  KeyRun run;
  run.key = name;
  for (int i = 0; i < plan.presses; ++i) run.samples.push_back(press_and_wait(session, key, plan));
  return run;
}

void measure_keys(PtySession& session, const ProgramProfile& profile, const RunPlan& plan,
                  RunFigures& figures) {
  // Down from the top stays within the first page of every program's listing.
  figures.keys.push_back(press_repeatedly(session, "Down", VTERM_KEY_DOWN, plan));
  // Back to the top, unmeasured, so that Right starts where Down did.
  for (int i = 0; i < plan.presses; ++i) press_and_wait(session, VTERM_KEY_UP, plan);
  // A program without Right still gets its entry, with the reason in place of samples, so the keys
  // keep their order.
  if (profile.rightUnsupported) {
    figures.keys.push_back(KeyRun{"Right", {}, *profile.rightUnsupported});
  } else {
    figures.keys.push_back(press_repeatedly(session, "Right", VTERM_KEY_RIGHT, plan));
  }
  figures.keys.push_back(press_repeatedly(session, "Page Down", VTERM_KEY_PAGEDOWN, plan));
}

// Reads the process's counters before and after a spell without keys and keeps the differences. If
// either reading fails, the idle figures stay unset and a problem is noted.
void measure_idle(PtySession& session, const RunPlan& plan, RunFigures& figures) {
  session.wait_idle(plan.frameIdle, Milliseconds(5000));
  const auto before = read_process_figures(session.pid());
  const std::size_t bytesBefore = session.bytes_received();
  const auto from = Clock::now();
  session.read_for(plan.idle);
  const auto after = read_process_figures(session.pid());
  if (!before || !after) {
    figures.problem = "the program ended while idle";
    return;
  }
  figures.idleMeasured = true;
  // The time that really passed, which can differ a little from plan.idle.
  figures.idleSeconds = milliseconds_between(from, Clock::now()) / 1000;
  figures.idleWakeups = after->wakeups() - before->wakeups();
  // Ticks are coarse: at 100 a second, a difference of 3 is 30 ms and shorter work may not show.
  // The nanoseconds below catch it, 250,000 of them being 250 microseconds.
  figures.idleCpuMilliseconds = static_cast<double>(after->cpuTicks - before->cpuTicks) * 1000.0 /
                                static_cast<double>(ticks_per_second());
  figures.idleRunMicroseconds =
      static_cast<double>(after->cpuNanoseconds - before->cpuNanoseconds) / 1000.0;
  figures.idleBytes = session.bytes_received() - bytesBefore;
  // Read before quitting: the peak of the program itself, not of what it starts.
  figures.peakResidentKb = after->peakResidentKb;
}

// Reads the folder and the status of each entry, so that every program starts with the folder
// in the kernel's caches: what is measured is the program's work, not the disk's, and the
// program that runs after another's big folder is not the one that pays for it.
void warm_caches(const std::string& folder) {
  DIR* const directory = ::opendir(folder.c_str());
  // A folder that cannot be opened is passed over without a problem; the run goes on with the
  // caches as they are.
  if (directory == nullptr) return;
  struct stat status {};
  while (const dirent* entry = ::readdir(directory)) {
    ::fstatat(::dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW);
  }
  ::closedir(directory);
}

}  // namespace

// Gives milliseconds, or byte counts if `bytes` is set, and 0 for no samples. With an even number
// it takes the upper of the middle two: 1, 2, 3, 10 gives 3.
double median_of(const std::vector<KeySample>& samples, bool bytes) {
  std::vector<double> values;
  for (const KeySample& sample : samples) {
    values.push_back(bytes ? static_cast<double>(sample.bytes) : sample.milliseconds);
  }
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double slowest_of(const std::vector<KeySample>& samples) {
  double slowest = 0;
  for (const KeySample& sample : samples) slowest = std::max(slowest, sample.milliseconds);
  return slowest;
}

// The fixed notation and the last precision stay set on the stream afterwards, while a width holds
// for one value.
void print_key_line(std::ostream& out, std::string_view label,
                    const std::vector<KeySample>& samples, std::string_view goal) {
  if (samples.empty()) return;
  out << "  " << std::left << std::setw(24) << label << std::right << std::fixed
      << std::setprecision(2) << std::setw(8) << median_of(samples) << " ms  "
      << std::setprecision(0) << std::setw(7) << median_of(samples, true) << " bytes  (max "
      << std::setprecision(2) << slowest_of(samples) << " ms)   goal: " << goal << "\n";
}

// Works as press_and_wait does, but takes any action that sends input, gives up after 500 ms
// without a byte and leaves floorBytes alone. Output still due from an earlier key would count as
// the answer, so callers let the session go quiet first.
KeySample answer_of(PtySession& session, const std::function<void()>& key) {
  constexpr Milliseconds settle{100};
  constexpr Milliseconds no_answer{500};
  const std::string before = session.screen_snapshot();
  const std::size_t bytesBefore = session.bytes_received();
  const auto sent = Clock::now();
  key();
  KeySample sample;
  // Without an answer the milliseconds keep their default, yet the sample is returned and counts
  // in the caller's median.
  if (session.wait_until([&](const PtySession& s) { return s.bytes_received() > bytesBefore; },
                         no_answer)) {
    session.wait_idle(settle, Milliseconds(5000));
    sample.milliseconds = milliseconds_between(sent, session.last_output());
  }
  sample.bytes = session.bytes_received() - bytesBefore;
  sample.screenChanged = session.screen_snapshot() != before;
  return sample;
}

RunFigures measure_run(const ProgramProfile& profile, const MapFolder& folder,
                       const std::string& home, const RunPlan& plan) {
  RunFigures figures;
  warm_caches(folder.path);
  try {
    PtyOptions options = session_options(profile, folder, home);
    options.answerDelay = plan.answerDelay;
    PtySession session(options);
    figures.started = true;
    figures.frameComplete = session.wait_until(
        [&](const PtySession& s) { return profile.frameComplete(s, folder); }, Milliseconds(20000));
    if (!figures.frameComplete) {
      figures.problem =
          "no complete first frame in 20 s; the screen showed:\n" + session.screen_text();
      return figures;
    }
    // The frame ends with the last byte before the output goes quiet.
    session.wait_idle(plan.frameIdle, Milliseconds(10000));
    // Both spans end at the same byte; one starts with the session, the other at the exec call.
    figures.firstFrameMilliseconds = milliseconds_between(session.started(), session.last_output());
    figures.execToFrameMilliseconds =
        milliseconds_between(session.exec_called(), session.last_output());
    // Bytes and output are totals since the start, so they have to be taken before a key is
    // pressed.
    figures.firstFrameBytes = session.bytes_received();
    figures.firstFrame = session.output();
    figures.applicationCursorKeys = session.application_cursor_keys();
    if (plan.keys && !profile.firstFrameOnly) {
      measure_keys(session, profile, plan, figures);
      measure_idle(session, plan, figures);
    } else if (const auto process = read_process_figures(session.pid())) {
      // The peak so far, the folder listed and the first frame drawn.
      figures.peakResidentKb = process->peakResidentKb;
    }
    profile.quit(session);
    // An earlier problem is kept, as it may be the reason why the program did not quit.
    if (!session.exited() && figures.problem.empty()) figures.problem = "did not quit";
  } catch (const std::exception& error) {
    // What was measured before the exception stays in the figures and is returned with the
    // message.
    figures.problem = error.what();
  }
  return figures;
}

}  // namespace mapbrowser::bench

// One run of one program in one folder: the first frame, the keys, the idle time and the
// memory, as the benchmark measures them.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "process_figures.h"
#include "program_profiles.h"

namespace mapbrowser::bench {

// One key press: the time from sending it to the last byte of the answer, and the bytes.
struct KeySample {
  double milliseconds = 0;
  std::size_t bytes = 0;
  // The byte floor of the change: the glyphs' bytes of every cell that is no blank and that
  // changed, in its character or its colours. No terminal shows the change in fewer: such a
  // cell's glyph must be written, and a cursor move or a colour costs more on top.
  std::size_t floorBytes = 0;
  bool screenChanged = false;
};

struct KeyRun {
  std::string key;
  std::vector<KeySample> samples;
  std::string skipped;  // why the key was not pressed, when it was not
};

struct RunFigures {
  bool started = false;
  bool frameComplete = false;
  double firstFrameMilliseconds = 0;
  // From the program's exec, without the fork and the terminal's set-up before it.
  double execToFrameMilliseconds = 0;
  std::size_t firstFrameBytes = 0;
  std::string firstFrame;  // the bytes themselves
  int round = 0;           // the measured round the run belongs to, from 1
  bool applicationCursorKeys = false;
  std::vector<KeyRun> keys;  // Down, Right, Page Down; empty for a first-frame-only run
  bool idleMeasured = false;
  double idleSeconds = 0;
  std::uint64_t idleWakeups = 0;
  double idleCpuMilliseconds = 0;  // from utime + stime
  double idleRunMicroseconds = 0;  // from schedstat, finer
  std::size_t idleBytes = 0;
  std::uint64_t peakResidentKb = 0;
  std::string problem;  // what went wrong, empty when nothing did
};

struct RunPlan {
  bool keys = true;          // press the keys and measure idling and memory
  int presses = 20;          // of each key
  Milliseconds settle{100};  // no output for this long ends an answer
  Milliseconds frameIdle{300};
  Milliseconds idle{3000};
  Milliseconds answerDelay{0};  // how late the terminal answers the program's questions
};

// Sends a key (`key` does it) and times its answer: from the sending to the last byte, once the
// output has been quiet for 100 ms. A key whose screen does not change may send nothing: after
// 500 ms without a byte its time is 0.
KeySample answer_of(PtySession& session, const std::function<void()>& key);

// The median of the presses' times, or of their bytes; 0 for none.
double median_of(const std::vector<KeySample>& samples, bool bytes = false);
double slowest_of(const std::vector<KeySample>& samples);
// One key's line of figures: its label, the median time and bytes, the slowest press and the
// goal; nothing for a key never pressed.
void print_key_line(std::ostream& out, std::string_view label,
                    const std::vector<KeySample>& samples, std::string_view goal);

RunFigures measure_run(const ProgramProfile& profile, const MapFolder& folder,
                       const std::string& home, const RunPlan& plan);

}  // namespace mapbrowser::bench

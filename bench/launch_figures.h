// The browser's figures beyond its screens: the time from P to the game's start, beside the
// time a shell's `sh -c` takes to start the same game, the peak memory of mapshell's listing at
// the start, and mapshell's time and memory on batch files that are hard on it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "program_profiles.h"

namespace mapbrowser::bench {

struct LaunchFigures {
  std::vector<double> pressToGame;  // ms from sending P to the game's first instruction
  std::vector<double> shellToGame;  // ms from starting `sh -c` to the same
  std::string problem;
};

// Puts `game` into the folder as SW, and times `launches` presses of P in the browser and as
// many starts of the game by `sh -c`; takes SW and its notes away again.
LaunchFigures measure_launches(const ProgramProfile& browser, const MapFolder& folder,
                               const std::string& home, const std::string& game, int launches);

// The peak resident memory (MB) of `mapshell /C dir /b *.map>dirlist.qzv` run in the folder, as
// the browser runs it at the start; the list it writes is removed again.
std::optional<double> mapshell_peak_megabytes(const std::string& mapshell,
                                              const std::string& folder);

struct BatchFigures {
  double seconds = 0;
  double peakMegabytes = 0;
};

// mapshell running a batch file of this content in the folder: its time and peak resident
// memory, or nothing when it did not run. The batch file is removed again.
std::optional<BatchFigures> mapshell_batch_run(const std::string& mapshell,
                                               const std::string& folder,
                                               const std::string& content);

}  // namespace mapbrowser::bench

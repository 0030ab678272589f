// Summing up the runs: medians for each program, the table of figures with the ratios of the
// browser to nnn, and the goals checked against them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "find_figures.h"
#include "launch_figures.h"
#include "measurement.h"

namespace mapbrowser::bench {

// The first frames of the runs on one folder (or with one terminal), round after round.
struct FrameSeries {
  std::string label;   // "105 maps", "3,400 maps, answers 50 ms late", ...
  std::string goal;    // as the table shows it: "<= 0.8 x nnn", "<= 0.5 x nnn", ...
  double ofNnn = 0;    // the goal as a share of nnn's time; 0 for none
  double ofFloor = 0;  // the goal for the time from exec as a multiple of the floor's; 0 for none
  double bytesAtMost = 0;  // the goal for the frame's bytes; 0 for none
  double lateBy = 0;       // for a terminal answering late: the limit is the instant frame + this
  std::vector<RunFigures> runs;
};

struct ProgramResults {
  std::string name;
  std::string settings;
  std::string skipped;               // why the program was not run, when it was not
  std::vector<RunFigures> manyMaps;  // the measured runs on the big folder, keys and all
  std::vector<FrameSeries> frames;   // first-frame runs on the other folders
  // The browser's alone: its launches, its find line and its mapshell's memory, by folder.
  std::vector<LaunchFigures> launches;
  std::vector<FindFigures> findLine;
  std::string findLabel;  // the folder the find line is measured on
  std::vector<std::pair<std::string, std::vector<double>>> mapshellPeakMegabytes;
  // mapshell on batch files that are hard on it: one long line, by its length, and SET.
  std::vector<std::pair<std::string, std::vector<BatchFigures>>> mapshellBatches;
};

void print_report(std::ostream& out, const std::vector<ProgramResults>& results, int manyMaps,
                  int presses);

}  // namespace mapbrowser::bench

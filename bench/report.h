// Summing up the runs: medians for each program, the table of figures with the ratios of the
// browser to nnn, and the goals checked against them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "measurement.h"

namespace mapbrowser::bench {

struct ProgramResults {
  std::string name;
  std::string settings;
  std::string skipped;               // why the program was not run, when it was not
  std::vector<RunFigures> manyMaps;  // the measured runs on the big folder
  std::vector<RunFigures> onePage;   // first-frame runs on the folder of one page
};

struct FolderSizes {
  int manyMaps = 0;
  int onePage = 0;
};

void print_report(std::ostream& out, const std::vector<ProgramResults>& results,
                  const FolderSizes& sizes, int presses);

}  // namespace mapbrowser::bench

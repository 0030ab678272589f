// The map view's key cost: a folder of two maps of one kind, the view opened on the first, and
// Right and Left flipping between them, or + and - zooming in to 16 times and out again, each
// press timed to the last byte of its answer and its bytes counted; for a small map and for the
// largest a map can be (65,535 walls, 1,024 sectors), in cells alone and as a kitty image in a
// window of 1280 x 800 pixels.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "program_profiles.h"

namespace mapbrowser::bench {

struct MapViewSeries {
  std::string label;
  int walls = 0;
  bool kitty = false;  // the terminal takes kitty images, else cells alone
  bool zoom = false;   // + and - pressed, else Right and Left
  double goalMilliseconds = 0;
  std::vector<double> milliseconds;  // one a press, over every round
  std::vector<double> bytes;
  std::string problem;
};

// The folders of the series under `base`, made once.
std::vector<MapViewSeries> make_map_view_folders(const std::string& base);

// Adds `presses` presses in the folder of each series to it.
void measure_map_view(const ProgramProfile& browser, const std::string& base,
                      const std::string& home, int presses, std::vector<MapViewSeries>& series);

void print_map_view(std::ostream& out, const std::vector<MapViewSeries>& series);

}  // namespace mapbrowser::bench

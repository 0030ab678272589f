// The player's marks and order on a folder of 3,548 long names, the most the browser's text
// store holds: S through every order, H through every choice, R and F, each press timed to the
// last byte of its answer and its bytes counted.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "measurement.h"
#include "program_profiles.h"

namespace mapbrowser::bench {

struct MarksKey {
  std::string label;
  std::vector<KeySample> samples;  // over every round
};

struct MarksFigures {
  std::vector<MarksKey> keys;  // S, H, R, F
  std::string problem;
};

// The folder of `maps` long names under `base`, made once.
MapFolder make_marks_folder(const std::string& base, int maps);

// Adds `presses` rounds of the keys to the figures: each round S five times (back to the
// folder's order), H three times (back to all), R and F twice (the mark on and off again).
void measure_marks(const ProgramProfile& browser, const MapFolder& folder, const std::string& home,
                   int presses, MarksFigures& figures);

void print_marks(std::ostream& out, const MarksFigures& figures, int maps);

}  // namespace mapbrowser::bench

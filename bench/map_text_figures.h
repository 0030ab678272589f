// What the text beside a map costs the keys: a cursor move onto a map with a text of 64 KB (the
// most the browser reads of it) against one onto a map without, in one run, each press timed to
// the last byte of its answer; and the find line's first `/`, which reads the start of every
// map's text, on 3,548 long names each with a text, against the same names without.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "measurement.h"
#include "program_profiles.h"

namespace mapbrowser::bench {

struct MapTextFigures {
  std::vector<KeySample> ontoText;       // Right and Left onto a map with a text
  std::vector<KeySample> ontoPlain;      // onto one without
  std::vector<KeySample> findWithTexts;  // the first `/`, every map with a text
  std::vector<KeySample> findWithout;    // the same names, no texts
  std::string problem;
};

// The folders under `base`, made once.
void make_map_text_folders(const std::string& base);

// Adds a round's presses and `/`s to the figures.
void measure_map_text(const ProgramProfile& browser, const std::string& base,
                      const std::string& home, int presses, MapTextFigures& figures);

void print_map_text(std::ostream& out, const MapTextFigures& figures);

}  // namespace mapbrowser::bench

// The text panel's key cost: a folder of one map beside a text of 64 KB (the most the browser
// reads of it), T opening the panel, Down and Page Down scrolling it and T closing it, each
// press timed to the last byte of its answer and its bytes counted.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "measurement.h"
#include "program_profiles.h"

namespace mapbrowser::bench {

struct TextPanelKey {
  std::string label;
  std::vector<KeySample> samples;  // over every round
};

struct TextPanelFigures {
  std::vector<TextPanelKey> keys;  // T that opens, Down, Page Down, T that closes
  std::string problem;
};

// The folder under `base`, made once.
void make_text_panel_folder(const std::string& base);

// Adds `presses` rounds of the four keys to the figures.
void measure_text_panel(const ProgramProfile& browser, const std::string& base,
                        const std::string& home, int presses, TextPanelFigures& figures);

void print_text_panel(std::ostream& out, const TextPanelFigures& figures);

}  // namespace mapbrowser::bench

// The browser's find line on a folder of many long names: the time from each key typed into it
// to the last byte of its answer, and the browser's peak memory once it has searched.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "measurement.h"
#include "program_profiles.h"

namespace mapbrowser::bench {

struct FindFigures {
  std::vector<KeySample> samples;  // `/`, the typed characters, Backspace, Down and Up
  std::vector<std::string> keys;   // beside samples, one for one: which key it was
  std::optional<double> peakResidentMegabytes;
  std::string problem;
};

// Opens the find line and looks for `targets` of the folder's maps by four characters from the
// middle of their real names, typed one by one, then goes back to two of them, through the next
// and the previous matches and back to nothing typed; closes the line with Esc.
FindFigures measure_find_line(const ProgramProfile& browser, const MapFolder& folder,
                              const std::string& home, int targets);

}  // namespace mapbrowser::bench

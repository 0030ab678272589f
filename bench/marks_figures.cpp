// The marks' and order's figures: the keys pressed in the browser, with the medians of the
// presses against their goal.
#include "marks_figures.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iomanip>
#include <ostream>

#include "map_folder.h"

namespace mapbrowser::bench {
// Makes a folder of long-named maps, sends the browser the keys for order, choice, random map and
// favourite, and prints a line of medians for each key. The MapFolder returned here is what
// measure_marks opens, and its number of names is the count awaited on the screen. Samples gather
// in the caller's MarksFigures from call to call.
MapFolder make_marks_folder(const std::string& base, int maps) {
  MapFolder folder{base + "/marks", make_map_folder(base + "/marks", maps, MapNames::long_names)};
  folder.entries = folder.names.size();
  return folder;
}

void measure_marks(const ProgramProfile& browser, const MapFolder& folder, const std::string& home,
                   int presses, MarksFigures& figures) {
  // Filled on the first call alone, so that later rounds add to the same entries. The order of the
  // labels is the index that press() takes below: 0 for S, 1 for H, 2 for R, 3 for F.
  if (figures.keys.empty()) {
    for (const char* label :
         {"S, the next order", "H, the next choice", "R, a random map", "F, favourite on/off"}) {
      figures.keys.push_back({label, {}});
    }
  }
  try {
    PtySession session(session_options(browser, folder, home));
    if (!session.wait_for_text("Maps found: " + std::to_string(folder.names.size()),
                               Milliseconds(20000))) {
      figures.problem = "no first frame";
      return;
    }
    session.wait_idle(Milliseconds(300), Milliseconds(5000));
    const auto press = [&](std::size_t key, const char* bytes) {
      figures.keys[key].samples.push_back(answer_of(session, [&] { session.send(bytes); }));
    };
    // With 10 presses this gives 50 samples of S, 30 of H and 20 each of R and F.
    for (int i = 0; i < presses; ++i) {
      for (int order = 0; order < 5; ++order) press(0, "s");
      for (int choice = 0; choice < 3; ++choice) press(1, "h");
      for (int pick = 0; pick < 2; ++pick) press(2, "r");
      for (int mark = 0; mark < 2; ++mark) press(3, "f");
    }
    if (session.row_text(1).find("Order:") != std::string::npos) {
      figures.problem = "S did not come back to the folder's order";
    }
    browser.quit(session);
  } catch (const std::exception& error) {
    figures.problem = error.what();
  }
}

void print_marks(std::ostream& out, const MarksFigures& figures, int maps) {
  out << "\nmarks and order, a key (" << maps << " long names; median of every press):\n";
  if (!figures.problem.empty()) out << "  " << figures.problem << "\n";
  for (const MarksKey& key : figures.keys) {
    print_key_line(out, key.label, key.samples, "<= 2 ms");
  }
}

}  // namespace mapbrowser::bench

/*
 * Times the browser's start twice over in the same map folder, once against an empty state folder
 * and once against one that already holds a notes file for every map. The folder and both states
 * must be made first; the measuring then switches between them through XDG_STATE_HOME and appends
 * to the figures, which the printing reduces to medians. The two states live on disk across the
 * runs, so the empty one is cleared again after each run.
 */
#include "notes_figures.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>

#include "host/common/notes_file_name.h"
#include "map_folder.h"
#include "system/folder_notes_format.h"

namespace mapbrowser::bench {
namespace {

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the two middle
// values: 1, 2, 3, 4 gives 3.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The notes the browser would have written after many runs: each map played a few times, a
// fifth of them liked, the last one highlighted in the middle of the list and an order other
// than the folder's.
NotesFile kept_notes(const std::string& folder, const std::vector<std::string>& names) {
  NotesFile file;
  file.folder = folder;
  std::int64_t when = 1'790'000'000;
  // A braced list is evaluated from left to right, so `when += 97` has taken effect before `when -
  // 5000` is read: the first map gets 1'790'000'097 and 1'789'995'097. Later maps thus have later
  // times.
  for (std::size_t i = 0; i < names.size(); ++i) {
    file.notes.maps.push_back({names[i], static_cast<std::uint32_t>(1 + i % 7), when += 97,
                               i % 3 == 0 ? when - 5000 : 0, i % 5 == 0});
  }
  // Needs at least one name: the index is half the count, 1774 for 3,548 names.
  file.notes.lastHighlighted = names[names.size() / 2];
  file.notes.order = MapOrder::newest_first;
  return file;
}

}  // namespace

NotesFolder make_notes_folder(const std::string& base, int maps) {
  namespace fs = std::filesystem;
  NotesFolder made;
  made.folder = {base + "/notes", make_map_folder(base + "/notes", maps, MapNames::long_names)};
  made.folder.entries = made.folder.names.size();
  made.emptyState = base + "/state-empty";
  made.keptState = base + "/state-kept";
  fs::create_directories(made.emptyState);
  fs::create_directories(made.keptState + "/mapbrowser");
  // The resolved path goes both into the notes and into their file name, so the two agree even
  // when `base` runs through a symbolic link. The folder must exist by now, or canonical throws.
  const std::string real = fs::canonical(made.folder.path).string();
  std::ofstream(made.keptState + "/mapbrowser/" + notes_file_name(real), std::ios::binary)
      << format_notes_file(kept_notes(real, made.folder.names)).value_or("");
  return made;
}

void measure_notes(const ProgramProfile& browser, const NotesFolder& folder,
                   const std::string& home, int frames, NotesFigures& figures) {
  RunPlan plan;
  plan.keys = false;
  for (int frame = 0; frame < frames; ++frame) {
    // Both kinds run within each pass, so a slow change in the machine's load falls on both
    // medians alike.
    for (const bool kept : {false, true}) {
      ProgramProfile profile = browser;
      profile.environment.emplace_back("XDG_STATE_HOME",
                                       kept ? folder.keptState : folder.emptyState);
      const RunFigures run = measure_run(profile, folder.folder, home, plan);
      // The first failed run ends the measuring. The figures gathered so far stay, but the
      // printing then shows the problem in their place.
      if (!run.problem.empty()) {
        figures.problem = run.problem;
        return;
      }
      (kept ? figures.framesWith : figures.framesWithout).push_back(run.firstFrameMilliseconds);
      (kept ? figures.peaksWith : figures.peaksWithout)
          .push_back(static_cast<double>(run.peakResidentKb) / 1024.0);
      // What a run writes at its end is not the next run's start.
      std::filesystem::remove_all(folder.emptyState + "/mapbrowser");
    }
  }
}

void print_notes(std::ostream& out, const NotesFigures& figures, const std::string& folder) {
  out << "\nthe player's notes, " << folder << ": first frame and peak memory with "
      << "notes of every map, against none kept (median of " << figures.framesWith.size()
      << " each)\n";
  if (!figures.problem.empty()) {
    out << "  not measured: " << figures.problem << "\n";
    return;
  }
  const double without = median(figures.framesWithout);
  const double with = median(figures.framesWith);
  const double peakWithout = median(figures.peaksWithout);
  const double peakWith = median(figures.peaksWith);
  out << std::fixed << std::setprecision(2) << "  first frame  " << std::setw(8) << without
      << " ms without, " << std::setw(8) << with << " ms with: " << std::setprecision(1)
      << (without > 0 ? (with / without - 1) * 100 : 0) << " % (goal: within 5 %)\n"
      << std::setprecision(2) << "  peak memory  " << std::setw(8) << peakWithout << " MB without, "
      << std::setw(8) << peakWith << " MB with: +" << peakWith - peakWithout
      << " MB (goal: at most 1 MB more)\n";
}

}  // namespace mapbrowser::bench

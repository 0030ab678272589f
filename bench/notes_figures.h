// What the player's notes cost the start: the first frame and the peak memory of the browser in
// a folder of 3,548 long names (the most its text store holds) with notes of every map kept,
// against the same folder with none kept, measured in turn under the same load.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "measurement.h"
#include "program_profiles.h"

namespace mapbrowser::bench {

struct NotesFolder {
  MapFolder folder;
  std::string emptyState;  // a state folder with nothing in it
  std::string keptState;   // one with the folder's notes: every map played, every fifth liked
};

struct NotesFigures {
  std::vector<double> framesWithout;  // milliseconds
  std::vector<double> framesWith;
  std::vector<double> peaksWithout;  // megabytes
  std::vector<double> peaksWith;
  std::string problem;
};

// The folder of `maps` long names under `base` and its two state folders, made once.
NotesFolder make_notes_folder(const std::string& base, int maps);

// Adds `frames` first frames of each kind, in turn, to the figures.
void measure_notes(const ProgramProfile& browser, const NotesFolder& folder,
                   const std::string& home, int frames, NotesFigures& figures);

// `folder` says what the folder holds ("3,548 long names").
void print_notes(std::ostream& out, const NotesFigures& figures, const std::string& folder);

}  // namespace mapbrowser::bench

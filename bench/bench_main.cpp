// mapbrowser_bench: runs the browser, nnn and mc on the same generated map folders in
// pseudo-terminals of 80 x 25, one after the other in rounds (the first a warm-up), and prints
// their figures side by side with the browser's ratios to nnn.
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "find_figures.h"
#include "launch_figures.h"
#include "map_folder.h"
#include "map_text_figures.h"
#include "map_view_figures.h"
#include "marks_figures.h"
#include "measurement.h"
#include "notes_figures.h"
#include "program_profiles.h"
#include "report.h"
#include "text_panel_figures.h"

#ifndef MAPBROWSER_BINARY
// The build can define this name to point elsewhere. Left as it is, main makes it absolute against
// the current folder, so a bare name means a file there and not one found through PATH.
#define MAPBROWSER_BINARY "mapbrowser"
#endif

namespace {

using namespace mapbrowser::bench;

#ifndef BENCH_GAME_BINARY
// Handed to measure_launches as the game that P starts, so it has a part in a run only while
// `--launches` is above 0.
#define BENCH_GAME_BINARY "mapbrowser_bench_game"
#endif
#ifndef BENCH_FLOOR_BINARY
// This one is not made absolute: main looks through PATH for a name without a slash, and checks a
// name with a slash directly. If neither finds it, the floor is skipped and the other programs
// still run.
#define BENCH_FLOOR_BINARY "mapbrowser_bench_floor"
#endif

// Printed to the error stream when parse refuses the command line. The defaults named in this text
// are typed by hand and must be changed together with those in Arguments.
constexpr std::string_view usage =
    "usage: mapbrowser_bench [--browser PATH] [--rounds N] [--frames N] [--presses N]\n"
    "                        [--launches N] [--answer-delay MS] [--first-frames-only]\n"
    "                        [--map-view-only] [--text-panel-only] [--notes-only]\n"
    "                        [--marks-only] [--map-text-only] [--keep]\n"
    "  --browser PATH     the mapbrowser to measure (default: the one built beside this)\n"
    "  --rounds N         measured rounds after the warm-up (default 3)\n"
    "  --frames N         first frames of each folder a round, each program's in turn\n"
    "                     (default 7)\n"
    "  --presses N        presses of each key a run (default 20)\n"
    "  --launches N       presses of P a round, timed to the game's start (default 5)\n"
    "  --answer-delay MS  also a first frame with a terminal that answers MS late, as over a\n"
    "                     slow link (default 0: none)\n"
    "  --first-frames-only  only the first frames, of every program\n"
    "  --map-view-only    only the map view's key cost, of the browser\n"
    "  --text-panel-only  only the text panel's key cost, of the browser\n"
    "  --notes-only       only the first frame and memory with the player's notes, of the browser\n"
    "  --marks-only       only the marks' and order's key cost, of the browser\n"
    "  --map-text-only    only what the text beside a map costs the cursor and the find line\n"
    "  --keep             keep the generated folders and print where they are\n";

// The settings of one run, with their defaults. The switches for a single part are tested in main
// in a fixed order (map view, text panel, map text, notes, marks), and the first one set ends the
// run, so giving two measures one part.
struct Arguments {
  std::string browser = MAPBROWSER_BINARY;
  int rounds = 3;
  int frames = 7;
  int presses = 20;
  // 0 is allowed here, unlike for rounds, frames and presses, and leaves the launches out.
  int launches = 5;
  // Milliseconds. Above 0 it adds one more first-frame row on the folder of 3,400 maps; the key
  // runs do not use it.
  int answerDelay = 0;
  bool firstFramesOnly = false;
  bool mapViewOnly = false;
  bool textPanelOnly = false;
  bool notesOnly = false;
  bool marksOnly = false;
  bool mapTextOnly = false;
  bool keep = false;
};

// Fills `arguments` from left to right, so a repeated option keeps its last value. False means the
// usage text and exit code 2.
bool parse(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // An option that needs a value but stands last matches none of the branches below and ends in
    // the final else, as an unknown word does.
    const bool hasValue = i + 1 < argc;
    if (argument == "--browser" && hasValue) {
      // The increment steps over the value, so the loop does not read it as an option of its own.
      arguments.browser = argv[++i];
    } else if (argument == "--rounds" && hasValue) {
      arguments.rounds = std::atoi(argv[++i]);
    } else if (argument == "--frames" && hasValue) {
      arguments.frames = std::atoi(argv[++i]);
    } else if (argument == "--first-frames-only") {
      arguments.firstFramesOnly = true;
    } else if (argument == "--presses" && hasValue) {
      arguments.presses = std::atoi(argv[++i]);
    } else if (argument == "--launches" && hasValue) {
      arguments.launches = std::atoi(argv[++i]);
    } else if (argument == "--answer-delay" && hasValue) {
      arguments.answerDelay = std::atoi(argv[++i]);
    } else if (argument == "--map-view-only") {
      arguments.mapViewOnly = true;
    } else if (argument == "--text-panel-only") {
      arguments.textPanelOnly = true;
    } else if (argument == "--notes-only") {
      arguments.notesOnly = true;
    } else if (argument == "--marks-only") {
      arguments.marksOnly = true;
    } else if (argument == "--map-text-only") {
      arguments.mapTextOnly = true;
    } else if (argument == "--keep") {
      arguments.keep = true;
    } else {
      return false;
    }
  }
  // atoi gives 0 for text that is no number, so `--rounds abc` is refused here, while `--launches
  // abc` passes as 0 launches.
  return arguments.rounds > 0 && arguments.frames > 0 && arguments.presses > 0 &&
         arguments.launches >= 0 && arguments.answerDelay >= 0;
}

// Tells whether a bare program name can be run from one of PATH's folders. With PATH unset or
// empty the loop does not start and the answer is false.
bool in_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    // For "/usr/bin:/bin" the first pass takes "/usr/bin" and leaves "/bin". The second finds no
    // colon, so substr takes all that is left and `rest` becomes empty, which ends the loop.
    const std::size_t colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (::access((folder + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Returns what follows the colon on the first line that begins with `key`, without leading blanks:
// "MemTotal:   16000 kB" gives "16000 kB". A file that cannot be opened yields no lines and so
// "unknown", as does a missing key.
std::string first_line_with(const std::string& file, const std::string& key) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    // rfind from position 0 can match at the line's start alone, so a key further along a line
    // does not count.
    if (line.rfind(key, 0) == 0) {
      const std::size_t colon = line.find(':');
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(" \t"));
      return value;
    }
  }
  return "unknown";
}

// Heads the output with what the timings depend on: the processor, memory and kernel. The
// processor's name comes from the first matching line, so one core stands for them all.
void print_machine(std::ostream& out) {
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", std::localtime(&now));
  // Zeroed first, so that the names print as empty text if uname fails.
  utsname system{};
  ::uname(&system);
  out << "date: " << date << "\n"
      << "machine: " << first_line_with("/proc/cpuinfo", "model name") << ", "
      << ::sysconf(_SC_NPROCESSORS_ONLN) << " CPUs, "
      << first_line_with("/proc/meminfo", "MemTotal") << ", " << system.sysname << " "
      << system.release << "\n";
}

// The length is that of the x's alone; the command around them adds a few bytes. The echo goes to
// nul, so the long line is read and carried out without filling the output.
std::string long_line_batch(std::size_t bytes) {
  return "@echo off\r\necho " + std::string(bytes, 'x') + ">nul\r\n";
}

// Line n puts the n - 1 characters gathered so far in place of %X% and adds one more. With 40,000
// lines the value would pass 32,768 characters, while the file itself stays small: 12 bytes a
// line, about 480 KB.
std::string growing_value_batch(int lines) {
  std::string content = "@echo off\r\n";
  for (int i = 0; i < lines; ++i) content += "set X=%X%a\r\n";
  return content;
}

// A folder whose first frame is measured, and the terminal it is measured in.
struct FrameFolder {
  // A copy of its own, names included, even where it describes the same folder on disk as the
  // contender's manyMaps.
  MapFolder folder;
  Milliseconds answerDelay{0};
};

// One program under test with its folders and gathered figures. A skipped program keeps its place
// in the list with `results.skipped` filled in; the measuring loops test that text before they
// start a program.
struct Contender {
  ProgramProfile profile;
  MapFolder manyMaps;
  std::vector<FrameFolder> frameFolders;  // beside results.frames, one for one
  MapFolder findFolder;                   // the browser's alone
  std::string home;
  // Gathered over the rounds and copied out for the report at the end.
  ProgramResults results;
};

// The labels "3,400 maps" and "3,548 long names" are written out by hand in this file, so changing
// this count or find_maps means changing those texts too.
constexpr int many_maps = 3400;
constexpr int other_files = 100000;
// The find line's folder: 34 pages of long names, each listed by an alias.
constexpr int find_maps = 3548;
// With 3,548 names the finds start from the names at 777, 2776, 1227, 3226 and 1677. Each one
// costs 14 keys (4 typed, 2 Backspaces, 3 Down, 3 Up, 2 Backspaces), so a round gives 71 samples
// with the opening slash.
constexpr int find_targets = 5;
// The crowded folder among the frame folders, whose listing mapshell's memory is measured on.
constexpr std::size_t crowded_folder = 4;

// The folders of the first-frame runs, made for one contender under `base`.
void make_frame_folders(Contender& contender, const std::string& base, int answerDelay) {
  struct Shape {
    std::string label;
    // Empty means no new folder: the row uses the contender's manyMaps.
    std::string directory;
    int maps;
    MapNames names;
    int others;
    // The target as text; ofNnn holds the same ratio as a number. The two are written separately
    // in the list below and must agree, as "<= 0.6 x nnn" and 0.6 do.
    std::string goal;
    double ofNnn;
    double ofFloor = 0;
    double bytesAtMost = 0;
  };
  const std::vector<Shape> shapes = {
      {"3,400 maps", "", many_maps, MapNames::eight_plus_three, 0, "<= 0.6 x nnn", 0.6, 1.6, 2600},
      {"105 maps", "page", 105, MapNames::eight_plus_three, 0, "<= 0.8 x nnn", 0.8, 1.6},
      {"1,000 maps", "thousand", 1000, MapNames::eight_plus_three, 0, "", 0},
      {"3,400 long names", "long", many_maps, MapNames::long_names, 0, "", 0},
      {"3,400 maps among 100,000 other files", "crowded", many_maps, MapNames::eight_plus_three,
       other_files, "<= 0.5 x nnn", 0.5},
  };
  // The order of the list fixes the index of each row: the crowded folder is the fifth, which is
  // the 4 in crowded_folder. A shape put in before it would move it.
  for (const Shape& shape : shapes) {
    if (shape.directory.empty()) {
      // The folder the keys are pressed in.
      contender.frameFolders.push_back({contender.manyMaps, Milliseconds(0)});
    } else {
      const std::string path = base + "/" + shape.directory;
      // make_map_folder throws if the folder exists already or `base` does not, so this must run
      // once for a contender and after its home has been made.
      MapFolder folder{path, make_map_folder(path, shape.maps, shape.names)};
      if (shape.others > 0) add_other_files(path, shape.others);
      // Counts all the files, not just the maps: 3,400 + 100,000 = 103,400 in the crowded folder.
      // It must be set before the folder is moved into the list.
      folder.entries = folder.names.size() + static_cast<std::size_t>(shape.others);
      contender.frameFolders.push_back({std::move(folder), Milliseconds(0)});
    }
    FrameSeries series;
    series.label = shape.label;
    series.goal = shape.goal;
    series.ofNnn = shape.ofNnn;
    series.ofFloor = shape.ofFloor;
    series.bytesAtMost = shape.bytesAtMost;
    // Added in the same pass as the folder above, which keeps frames[f] and frameFolders[f] about
    // the same row.
    contender.results.frames.push_back(std::move(series));
  }
  // Placed after the fixed shapes so that their indexes stay as they are. It reuses the folder of
  // the first row, so the two differ by the terminal's delay alone; with 50 the goal reads "<=
  // instant + 50".
  if (answerDelay > 0) {
    contender.frameFolders.push_back({contender.manyMaps, Milliseconds(answerDelay)});
    FrameSeries series;
    series.label = "3,400 maps, answers " + std::to_string(answerDelay) + " ms late";
    series.goal = "<= instant + " + std::to_string(answerDelay);
    series.lateBy = answerDelay;
    contender.results.frames.push_back(std::move(series));
  }
}

}  // namespace

// One part's key cost alone, of the browser: its folders made once, a warm-up round whose
// presses are not kept, then the measured rounds, and its table.
// The figures of the measured rounds: each round measures into a copy of what the rounds before
// left (`start` at first), and the warm-up's round is not kept.
template <typename Figures, typename Measure>
Figures measured_rounds(int rounds, Measure measure, Figures start = {}) {
  // `start` matters where the figures already hold something before the first run, as the map
  // view's series do: beginning from an empty value would lose them.
  Figures figures = std::move(start);
  // Runs rounds + 1 times: with 3 rounds `measure` is called four times, and the copy from round 0
  // is dropped.
  for (int round = 0; round <= rounds; ++round) {
    Figures measured = figures;
    measure(measured);
    if (round > 0) figures = std::move(measured);
  }
  return figures;
}

template <typename Figures>
void measure_alone(const Arguments& arguments, const std::string& browser,
                   const std::string& folder, const std::string& home,
                   void (*make)(const std::string&),
                   void (*measure)(const ProgramProfile&, const std::string&, const std::string&,
                                   int, Figures&),
                   void (*print)(std::ostream&, const Figures&)) {
  // The folder is made once, before the rounds, so the warm-up and the measured rounds run on the
  // same files.
  make(folder);
  std::filesystem::create_directories(home);
  print_machine(std::cout);
  print(std::cout, measured_rounds<Figures>(arguments.rounds, [&](Figures& measured) {
          measure(browser_profile(browser), folder, home, arguments.presses, measured);
        }));
}

int main(int argc, char** argv) {
  Arguments arguments;
  if (!parse(argc, argv, arguments)) {
    std::cerr << usage;
    return 2;
  }
  namespace fs = std::filesystem;

  // A writable array, since mkdtemp puts the folder's real name over the X's.
  char pattern[] = "/tmp/mapbrowser-bench.XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    std::cerr << "mapbrowser_bench: cannot make a temporary folder\n";
    return 1;
  }
  const std::string root = pattern;

  // Made absolute because the programs are run from other folders than this one. The slash it
  // gains also makes the check for an installed program below test this very file.
  const std::string browser = fs::absolute(arguments.browser).string();
  if (arguments.mapViewOnly) {
    // The series come from making the folders, so they are passed to measured_rounds as its start
    // and come back with the figures in them.
    std::vector<MapViewSeries> mapView = make_map_view_folders(root + "/view");
    fs::create_directories(root + "/home");
    print_machine(std::cout);
    mapView = measured_rounds(
        arguments.rounds,
        [&](std::vector<MapViewSeries>& measured) {
          measure_map_view(browser_profile(browser), root + "/view", root + "/home",
                           arguments.presses, measured);
        },
        std::move(mapView));
    print_map_view(std::cout, mapView);
    if (!arguments.keep) fs::remove_all(root);
    return 0;
  }
  if (arguments.textPanelOnly || arguments.mapTextOnly) {
    if (arguments.textPanelOnly) {
      measure_alone<TextPanelFigures>(arguments, browser, root + "/text", root + "/home",
                                      make_text_panel_folder, measure_text_panel, print_text_panel);
    } else {
      measure_alone<MapTextFigures>(arguments, browser, root + "/map-text", root + "/home",
                                    make_map_text_folders, measure_map_text, print_map_text);
    }
    if (!arguments.keep) fs::remove_all(root);
    return 0;
  }
  if (arguments.notesOnly) {
    const NotesFolder notesFolder = make_notes_folder(root, find_maps);
    fs::create_directories(root + "/home");
    print_machine(std::cout);
    const NotesFigures notes = measured_rounds<NotesFigures>(arguments.rounds, [&](auto& measured) {
      // Takes the number of frames and not of presses, since this part times first frames.
      measure_notes(browser_profile(browser), notesFolder, root + "/home", arguments.frames,
                    measured);
    });
    print_notes(std::cout, notes, "3,548 long names");
    if (!arguments.keep) fs::remove_all(root);
    return 0;
  }
  if (arguments.marksOnly) {
    const MapFolder marksFolder = make_marks_folder(root, find_maps);
    fs::create_directories(root + "/home");
    print_machine(std::cout);
    const MarksFigures marks = measured_rounds<MarksFigures>(arguments.rounds, [&](auto& measured) {
      // Uses the full number of presses; the complete run further down gives this part a quarter
      // of them.
      measure_marks(browser_profile(browser), marksFolder, root + "/home", arguments.presses,
                    measured);
    });
    print_marks(std::cout, marks, find_maps);
    if (!arguments.keep) fs::remove_all(root);
    return 0;
  }
  // Looked for beside the browser, so `--browser` chooses both programs together.
  const std::string mapshell =
      (fs::absolute(arguments.browser).parent_path() / "mapshell").string();
  std::vector<Contender> contenders;
  // The order counts: the floor comes last because it writes the frame the browser has shown
  // earlier in the same pass.
  for (ProgramProfile profile :
       {browser_profile(browser), browser_with_processes_profile(browser, mapshell), nnn_profile(),
        mc_profile(), floor_profile(BENCH_FLOOR_BINARY)}) {
    Contender contender;
    contender.results.name = profile.name;
    contender.results.settings = profile.settings;
    const bool found = profile.program.find('/') != std::string::npos
                           ? ::access(profile.program.c_str(), X_OK) == 0
                           : in_path(profile.program);
    if (!found) contender.results.skipped = profile.program + " is not installed";
    // Moved last, since the lines above still read the profile.
    contender.profile = std::move(profile);
    contenders.push_back(std::move(contender));
  }

  // Each program gets folders of its own: the browser writes its listing file into its folder.
  for (Contender& contender : contenders) {
    // The contender's index names its folder, 0 to 4. Taking it from the address works because the
    // list no longer grows here.
    const std::string base = root + "/" + std::to_string(&contender - contenders.data());
    // The configuration folders must exist: nnn stops when it cannot make its own in them.
    for (const char* folder : {"/home/.config", "/home/.cache", "/home/.local/share"}) {
      // This also makes `base` itself, which the plain mkdir in make_map_folder needs to find in
      // place.
      fs::create_directories(base + folder);
    }
    contender.home = base + "/home";
    contender.manyMaps = {base + "/maps", make_map_folder(base + "/maps", many_maps)};
    // Must be set before make_frame_folders, which copies manyMaps into the frame rows.
    contender.manyMaps.entries = contender.manyMaps.names.size();
    make_frame_folders(contender, base, arguments.answerDelay);
    if (contender.profile.name == "mapbrowser") {
      contender.findFolder = {base + "/find",
                              make_map_folder(base + "/find", find_maps, MapNames::long_names)};
      contender.findFolder.entries = contender.findFolder.names.size();
      contender.results.findLabel = "3,548 long names";
    }
  }

  // The parts measured on the browser alone share one set of folders under the root, and their
  // figures are declared outside the rounds so that they gather across them.
  std::vector<MapViewSeries> mapView = make_map_view_folders(root + "/view");
  make_text_panel_folder(root + "/text");
  TextPanelFigures textPanel;
  const NotesFolder notesFolder = make_notes_folder(root, find_maps);
  NotesFigures notes;
  const MapFolder marksFolder = make_marks_folder(root, find_maps);
  MarksFigures marks;
  make_map_text_folders(root + "/map-text");
  MapTextFigures mapText;

  print_machine(std::cout);
  std::cout << "folders: " << many_maps << " maps with the keys, first frames on";
  for (const FrameSeries& series : contenders.front().results.frames) {
    std::cout << " " << series.label << ";";
  }
  std::cout << " " << arguments.rounds << " rounds after a warm-up, " << arguments.frames
            << " first frames of each folder a round; " << arguments.presses
            << " presses of each key a run, " << arguments.launches
            << " launches a round; the find line on " << find_maps << " long names, "
            << find_targets << " maps looked for a round\n";

  RunPlan full;
  full.presses = arguments.presses;
  // Differs from the full plan in leaving out the keys; the answer delay is filled in for each
  // folder later.
  RunPlan frameOnly = full;
  frameOnly.keys = false;
  // The browser's latest first frame in each frame folder: the bytes the floor writes.
  std::vector<std::string> browserFrames(contenders.front().frameFolders.size());
  // Each folder's first frame `times` over, every program's in turn, so that the runs compared
  // are made close together, under the same load of the machine.
  const auto measure_first_frames = [&](int round, int times) {
    // The repeats are the outermost loop, so two frames of the same program in the same folder are
    // a whole pass apart. With the defaults and all five programs present, a pass is 25 runs and a
    // measured round 175.
    for (int time = 0; time < times; ++time) {
      for (std::size_t f = 0; f < browserFrames.size(); ++f) {
        for (Contender& contender : contenders) {
          if (!contender.results.skipped.empty()) continue;
          const FrameFolder& frame = contender.frameFolders[f];
          RunPlan plan = frameOnly;
          plan.answerDelay = frame.answerDelay;
          // A copy, so that the frame given to the floor does not stay in the contender's profile.
          ProgramProfile profile = contender.profile;
          const bool isFloor = profile.name == floor_name;
          if (isFloor) {
            // Until the browser has completed a frame in this folder the floor has nothing to
            // write, so no run is recorded for it.
            if (browserFrames[f].empty()) continue;
            profile.arguments = {browserFrames[f]};
          }
          RunFigures run = measure_run(profile, frame.folder, contender.home, plan);
          run.round = round;
          // A run that did not complete leaves the earlier frame in place, so the floor goes on
          // with the last good one.
          if (profile.name == browser_name && run.frameComplete) browserFrames[f] = run.firstFrame;
          // Its time is comparable only if the same bytes reached the terminal, so a differing
          // frame is marked as incomplete with its reason.
          if (isFloor && run.frameComplete && run.firstFrame != browserFrames[f]) {
            run.frameComplete = false;
            run.problem = "its first frame is not the browser's, byte for byte";
          }
          if (round == 0) {
            // A warm-up that fails says why at once: the measured rounds would fail the same way.
            if (!run.problem.empty())
              std::cout << "\n  " << profile.name << ": " << run.problem << "\n";
            // Leaves the run out of the figures, but browserFrames keeps what the warm-up brought,
            // ready for the first measured round.
            continue;
          }
          contender.results.frames[f].runs.push_back(std::move(run));
        }
      }
    }
  };
  for (int round = 0; round <= arguments.rounds; ++round) {
    std::cout << (round == 0 ? "warm-up" : "round " + std::to_string(round)) << ":" << std::flush;
    // One pass is enough to warm up, since nothing of its timings is kept.
    measure_first_frames(round, round == 0 ? 1 : arguments.frames);
    std::cout << " first frames" << std::flush;
    if (arguments.firstFramesOnly) {
      std::cout << "\n";
      continue;
    }
    for (Contender& contender : contenders) {
      if (!contender.results.skipped.empty() || contender.profile.firstFrameOnly) continue;
      std::cout << " " << contender.profile.name << std::flush;
      // Runs in manyMaps with the full plan, whose answer delay is left at its default even when
      // `--answer-delay` is given.
      RunFigures keys = measure_run(contender.profile, contender.manyMaps, contender.home, full);
      keys.round = round;
      // The launches and the interpreter's own memory are the same either way: measured once.
      const bool isBrowser = contender.profile.name == browser_name;
      // Stays empty for the other programs, so that the warm-up below can look at its problem
      // without asking whose it is.
      LaunchFigures launches;
      if (isBrowser && arguments.launches > 0) {
        launches = measure_launches(contender.profile, contender.manyMaps, contender.home,
                                    BENCH_GAME_BINARY, arguments.launches);
      }
      FindFigures find;
      if (isBrowser) {
        find = measure_find_line(contender.profile, contender.findFolder, contender.home,
                                 find_targets);
      }
      if (round == 0) {
        if (!keys.problem.empty())
          std::cout << "\n  " << contender.profile.name << ": " << keys.problem << "\n";
        if (!launches.problem.empty()) std::cout << "\n  launches: " << launches.problem << "\n";
        if (!find.problem.empty()) std::cout << "\n  find line: " << find.problem << "\n";
        // The parts further down add straight to figures that outlive the round, so the warm-up
        // must leave before it reaches them.
        continue;
      }
      contender.results.manyMaps.push_back(std::move(keys));
      if (!isBrowser) continue;
      measure_map_view(contender.profile, root + "/view", contender.home, arguments.presses,
                       mapView);
      measure_text_panel(contender.profile, root + "/text", contender.home, arguments.presses,
                         textPanel);
      measure_notes(contender.profile, notesFolder, contender.home, arguments.frames, notes);
      // A quarter of the presses: every round presses twelve keys.
      measure_marks(contender.profile, marksFolder, contender.home,
                    std::max(1, arguments.presses / 4), marks);
      measure_map_text(contender.profile, root + "/map-text", contender.home, arguments.presses,
                       mapText);
      // Same condition as the measurement above; without it `--launches 0` would add an empty
      // entry for each round.
      if (arguments.launches > 0) contender.results.launches.push_back(std::move(launches));
      contender.results.findLine.push_back(std::move(find));
      // The interpreter's memory for the start's listing, where the folder is big.
      const std::vector<std::pair<std::string, std::string>> listed = {
          {"3,400 maps", contender.manyMaps.path},
          {"3,400 maps among 100,000 other files",
           contender.frameFolders[crowded_folder].folder.path}};
      auto& peaks = contender.results.mapshellPeakMegabytes;
      // The labels are entered in the first measured round and later rounds add to the same rows
      // by index, so the order of `listed` must not depend on the round.
      if (peaks.empty()) {
        for (const auto& folder : listed) peaks.push_back({folder.first, {}});
      }
      for (std::size_t i = 0; i < listed.size(); ++i) {
        // A run without a result adds nothing, so a row can hold fewer values than there were
        // rounds.
        if (const auto peak = mapshell_peak_megabytes(mapshell, listed[i].second)) {
          peaks[i].second.push_back(*peak);
        }
      }
      // One long batch line at two lengths, whose times are about one to ten where the work
      // grows with the length; and a value grown by SET a byte at a time to past the
      // environment's room (32 KB), which no old value of it outlives.
      const std::vector<std::pair<std::string, std::string>> hardBatches = {
          {"one batch line of 10 MB", long_line_batch(std::size_t{10} << 20)},
          {"one batch line of 100 MB", long_line_batch(std::size_t{100} << 20)},
          {"40,000 SETs growing a value a byte at a time", growing_value_batch(40000)}};
      auto& batchRuns = contender.results.mapshellBatches;
      // Filled once and then matched by index, as the peaks are. The batch texts themselves are
      // built anew in each measured round, over 110 MB together.
      if (batchRuns.empty()) {
        for (const auto& batch : hardBatches) batchRuns.push_back({batch.first, {}});
      }
      for (std::size_t i = 0; i < hardBatches.size(); ++i) {
        if (const auto figures =
                mapshell_batch_run(mapshell, contender.manyMaps.path, hardBatches[i].second)) {
          batchRuns[i].second.push_back(*figures);
        }
      }
    }
    std::cout << "\n";
  }

  std::vector<ProgramResults> results;
  // Skipped programs are passed on as well, with their reason in place of figures.
  for (const Contender& contender : contenders) results.push_back(contender.results);
  print_report(std::cout, results, many_maps, arguments.presses);
  // With `--first-frames-only` these parts were not measured, so their tables are left out.
  if (!arguments.firstFramesOnly) {
    print_map_view(std::cout, mapView);
    print_text_panel(std::cout, textPanel);
    print_notes(std::cout, notes, "3,548 long names");
    print_marks(std::cout, marks, find_maps);
    print_map_text(std::cout, mapText);
  }

  if (arguments.keep) {
    std::cout << "\nfolders kept in " << root << "\n";
  } else {
    // Passing an error code keeps remove_all from throwing for a file it cannot delete, after the
    // report is already printed.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  // Also the exit code when a program was skipped or one of its runs had a problem: that is told
  // in the output and the results, not by the code.
  return 0;
}

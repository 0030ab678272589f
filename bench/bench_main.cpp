// mapbrowser_bench: runs the browser, nnn and mc on the same generated map folders in
// pseudo-terminals of 80 x 25, one after the other in rounds (the first a warm-up), and prints
// their figures side by side with the browser's ratios to nnn.
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "map_folder.h"
#include "measurement.h"
#include "program_profiles.h"
#include "report.h"

#ifndef MAPBROWSER_BINARY
#define MAPBROWSER_BINARY "mapbrowser"
#endif

namespace {

using namespace mapbrowser::bench;

constexpr std::string_view usage =
    "usage: mapbrowser_bench [--browser PATH] [--rounds N] [--presses N] [--keep]\n"
    "  --browser PATH  the mapbrowser to measure (default: the one built beside this)\n"
    "  --rounds N      measured rounds after the warm-up (default 3)\n"
    "  --presses N     presses of each key a run (default 20)\n"
    "  --keep          keep the generated folders and print where they are\n";

struct Arguments {
  std::string browser = MAPBROWSER_BINARY;
  int rounds = 3;
  int presses = 20;
  bool keep = false;
};

bool parse(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const bool hasValue = i + 1 < argc;
    if (argument == "--browser" && hasValue) {
      arguments.browser = argv[++i];
    } else if (argument == "--rounds" && hasValue) {
      arguments.rounds = std::atoi(argv[++i]);
    } else if (argument == "--presses" && hasValue) {
      arguments.presses = std::atoi(argv[++i]);
    } else if (argument == "--keep") {
      arguments.keep = true;
    } else {
      return false;
    }
  }
  return arguments.rounds > 0 && arguments.presses > 0;
}

bool in_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (::access((folder + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string first_line_with(const std::string& file, const std::string& key) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key, 0) == 0) {
      const std::size_t colon = line.find(':');
      std::string value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(" \t"));
      return value;
    }
  }
  return "unknown";
}

void print_machine(std::ostream& out) {
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", std::localtime(&now));
  utsname system{};
  ::uname(&system);
  out << "date: " << date << "\n"
      << "machine: " << first_line_with("/proc/cpuinfo", "model name") << ", "
      << ::sysconf(_SC_NPROCESSORS_ONLN) << " CPUs, "
      << first_line_with("/proc/meminfo", "MemTotal") << ", " << system.sysname << " "
      << system.release << "\n";
}

struct Contender {
  ProgramProfile profile;
  MapFolder manyMaps;
  MapFolder onePage;
  std::string home;
  ProgramResults results;
};

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!parse(argc, argv, arguments)) {
    std::cerr << usage;
    return 2;
  }
  constexpr FolderSizes sizes{3400, 105};
  namespace fs = std::filesystem;

  char pattern[] = "/tmp/mapbrowser-bench.XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    std::cerr << "mapbrowser_bench: cannot make a temporary folder\n";
    return 1;
  }
  const std::string root = pattern;

  std::vector<Contender> contenders;
  for (ProgramProfile profile :
       {browser_profile(fs::absolute(arguments.browser).string()), nnn_profile(), mc_profile()}) {
    Contender contender;
    contender.results.name = profile.name;
    contender.results.settings = profile.settings;
    const bool found = profile.program.find('/') != std::string::npos
                           ? ::access(profile.program.c_str(), X_OK) == 0
                           : in_path(profile.program);
    if (!found) contender.results.skipped = profile.program + " is not installed";
    contender.profile = std::move(profile);
    contenders.push_back(std::move(contender));
  }

  // Each program gets folders of its own: the browser writes its listing file into its folder.
  for (Contender& contender : contenders) {
    const std::string base = root + "/" + contender.profile.name;
    // The configuration folders must exist: nnn stops when it cannot make its own in them.
    for (const char* folder : {"/home/.config", "/home/.cache", "/home/.local/share"}) {
      fs::create_directories(base + folder);
    }
    contender.home = base + "/home";
    contender.manyMaps = {base + "/maps", make_map_folder(base + "/maps", sizes.manyMaps)};
    contender.onePage = {base + "/page", make_map_folder(base + "/page", sizes.onePage)};
  }

  print_machine(std::cout);
  std::cout << "folders: " << sizes.manyMaps << " and " << sizes.onePage << " maps; "
            << arguments.rounds << " rounds after a warm-up; " << arguments.presses
            << " presses of each key a run\n";

  RunPlan full;
  full.presses = arguments.presses;
  RunPlan frameOnly = full;
  frameOnly.keys = false;
  for (int round = 0; round <= arguments.rounds; ++round) {
    std::cout << (round == 0 ? "warm-up" : "round " + std::to_string(round)) << ":" << std::flush;
    for (Contender& contender : contenders) {
      if (!contender.results.skipped.empty()) continue;
      std::cout << " " << contender.profile.name << std::flush;
      RunFigures many = measure_run(contender.profile, contender.manyMaps, contender.home, full);
      RunFigures page =
          measure_run(contender.profile, contender.onePage, contender.home, frameOnly);
      if (round == 0) {
        // A warm-up that fails says why at once: the measured rounds would fail the same way.
        for (const RunFigures* run : {&many, &page}) {
          if (!run->problem.empty())
            std::cout << "\n  " << contender.profile.name << ": " << run->problem << "\n";
        }
        continue;
      }
      contender.results.manyMaps.push_back(std::move(many));
      contender.results.onePage.push_back(std::move(page));
    }
    std::cout << "\n";
  }

  std::vector<ProgramResults> results;
  for (const Contender& contender : contenders) results.push_back(contender.results);
  print_report(std::cout, results, sizes, arguments.presses);

  if (arguments.keep) {
    std::cout << "\nfolders kept in " << root << "\n";
  } else {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  return 0;
}

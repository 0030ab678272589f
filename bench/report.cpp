// The report: one table row a figure, one column a program, then the browser's ratio to nnn
// and the goal; problems and unchanged screens are listed below so no figure hides one.
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>

namespace mapbrowser::bench {
namespace {

using Figure = std::optional<double>;

Figure median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return (values[middle - 1] + values[middle]) / 2;
}

std::vector<const RunFigures*> good_runs(const std::vector<RunFigures>& runs) {
  std::vector<const RunFigures*> good;
  for (const RunFigures& run : runs) {
    if (run.frameComplete) good.push_back(&run);
  }
  return good;
}

Figure median_of(const std::vector<RunFigures>& runs,
                 const std::function<std::optional<double>(const RunFigures&)>& pick) {
  std::vector<double> values;
  for (const RunFigures* run : good_runs(runs)) {
    if (const auto value = pick(*run)) values.push_back(*value);
  }
  return median(values);
}

// Over every press of the key in every run: the samples whose screen changed.
Figure key_median(const std::vector<RunFigures>& runs, const std::string& key, bool bytes) {
  std::vector<double> values;
  for (const RunFigures* run : good_runs(runs)) {
    for (const KeyRun& keyRun : run->keys) {
      if (keyRun.key != key) continue;
      for (const KeySample& sample : keyRun.samples) {
        if (!sample.screenChanged) continue;
        values.push_back(bytes ? static_cast<double>(sample.bytes) : sample.milliseconds);
      }
    }
  }
  return median(values);
}

std::string format(Figure value, int decimals) {
  if (!value) return "n/a";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  // Thousands separated. Built by appending: GCC 12 warns falsely on string::insert here.
  const std::string digits = text;
  const std::size_t start = digits[0] == '-' ? 1 : 0;
  const std::size_t point = std::min(digits.find('.'), digits.size());
  std::string separated = digits.substr(0, start);
  for (std::size_t i = start; i < point; ++i) {
    if (i > start && (point - i) % 3 == 0) separated += ',';
    separated += digits[i];
  }
  separated += digits.substr(point);
  return separated;
}

std::string ratio(Figure browser, Figure nnn) {
  if (!browser || !nnn) return "n/a";
  if (*nnn == 0) return *browser == 0 ? "1.00" : "inf";
  return format(*browser / *nnn, 2);
}

struct Row {
  std::string label;
  std::function<Figure(const ProgramResults&)> value;
  int decimals;
  std::string goal;
};

std::vector<Row> rows(const FolderSizes& sizes) {
  const std::string many = format(sizes.manyMaps, 0) + " maps";
  const std::string page = format(sizes.onePage, 0) + " maps";
  auto manyRuns = [](auto pick) {
    return [pick](const ProgramResults& r) { return median_of(r.manyMaps, pick); };
  };
  auto pageRuns = [](auto pick) {
    return [pick](const ProgramResults& r) { return median_of(r.onePage, pick); };
  };
  auto frameMs = [](const RunFigures& run) -> Figure { return run.firstFrameMilliseconds; };
  auto frameBytes = [](const RunFigures& run) -> Figure {
    return static_cast<double>(run.firstFrameBytes);
  };
  auto key = [](std::string name, bool bytes) {
    return [name, bytes](const ProgramResults& r) { return key_median(r.manyMaps, name, bytes); };
  };
  return {
      {"start to first complete frame, " + many + " (ms)", manyRuns(frameMs), 1, "<= 0.6 x nnn"},
      {"bytes of the first frame, " + many, manyRuns(frameBytes), 0, ""},
      {"start to first complete frame, " + page + " (ms)", pageRuns(frameMs), 1, ""},
      {"bytes of the first frame, " + page, pageRuns(frameBytes), 0, "<= 2,600 (full page)"},
      {"bytes for one Down", key("Down", true), 0, "<= 80 (within a page)"},
      {"time for one Down (ms)", key("Down", false), 2, ""},
      {"bytes for one Right", key("Right", true), 0, ""},
      {"time for one Right (ms)", key("Right", false), 2, ""},
      {"bytes for one Page Down", key("Page Down", true), 0, "<= 2,600 (full page)"},
      {"time for one Page Down (ms)", key("Page Down", false), 2, ""},
      {"wake-ups a second while idle", manyRuns([](const RunFigures& run) -> Figure {
         if (!run.idleMeasured) return std::nullopt;
         return static_cast<double>(run.idleWakeups) / run.idleSeconds;
       }),
       2, "0"},
      {"CPU time in 3 s idle, utime+stime (ms)", manyRuns([](const RunFigures& run) -> Figure {
         if (!run.idleMeasured) return std::nullopt;
         return run.idleCpuMilliseconds;
       }),
       0, ""},
      {"run time in 3 s idle, schedstat (us)", manyRuns([](const RunFigures& run) -> Figure {
         if (!run.idleMeasured) return std::nullopt;
         return run.idleRunMicroseconds;
       }),
       0, ""},
      {"peak resident memory (MB)", manyRuns([](const RunFigures& run) -> Figure {
         if (!run.idleMeasured) return std::nullopt;
         return static_cast<double>(run.peakResidentKb) / 1024.0;
       }),
       1, "<= nnn"},
  };
}

const ProgramResults* find(const std::vector<ProgramResults>& results, const std::string& name) {
  for (const ProgramResults& r : results) {
    if (r.name == name && r.skipped.empty()) return &r;
  }
  return nullptr;
}

Figure value_of(const Row& row, const ProgramResults* program) {
  return program == nullptr ? std::nullopt : row.value(*program);
}

void print_goals(std::ostream& out, const std::vector<Row>& table, const ProgramResults* browser,
                 const ProgramResults* nnn) {
  out << "\nGoals (mapbrowser):\n";
  auto verdict = [&](const std::string& what, Figure value, Figure limit, bool strictZero) {
    std::string state = "n/a";
    if (value && limit) state = (strictZero ? *value == 0 : *value <= *limit) ? "met" : "NOT met";
    out << "  " << what << ": " << format(value, 2) << " against " << format(limit, 2) << ": "
        << state << "\n";
  };
  const Figure frame = value_of(table[0], browser);
  const Figure nnnFrame = value_of(table[0], nnn);
  verdict("first frame on the big folder (ms), limit 0.6 x nnn", frame,
          nnnFrame ? Figure(*nnnFrame * 0.6) : std::nullopt, false);
  verdict("bytes for a Down within a page", value_of(table[4], browser), 80.0, false);
  verdict("bytes for a full page (first frame on one page)", value_of(table[3], browser), 2600.0,
          false);
  verdict("bytes for a full page (Page Down)", value_of(table[8], browser), 2600.0, false);
  verdict("wake-ups a second while idle", value_of(table[10], browser), 0.0, true);
  verdict("peak resident memory (MB), limit nnn's", value_of(table[13], browser),
          value_of(table[13], nnn), false);
}

void print_notes(std::ostream& out, const std::vector<ProgramResults>& results, int presses) {
  out << "\nNotes:\n";
  for (const ProgramResults& r : results) {
    if (!r.skipped.empty()) {
      out << "  " << r.name << ": not run: " << r.skipped << "\n";
      continue;
    }
    out << "  " << r.name << ": " << r.settings << "; " << good_runs(r.manyMaps).size()
        << " measured runs";
    const auto good = good_runs(r.manyMaps);
    if (!good.empty()) {
      out << "; cursor keys "
          << (good.front()->applicationCursorKeys ? "application (ESC O)" : "normal (ESC [)");
    }
    out << "\n";
    // The spread of the bytes, since a median can hide a key that sometimes sends much more.
    for (const std::string key : {"Down", "Right", "Page Down"}) {
      std::vector<double> bytes;
      for (const RunFigures* run : good) {
        for (const KeyRun& keyRun : run->keys) {
          for (const KeySample& sample : keyRun.samples) {
            if (keyRun.key == key && sample.screenChanged) {
              bytes.push_back(static_cast<double>(sample.bytes));
            }
          }
        }
      }
      if (bytes.empty()) continue;
      const auto [low, high] = std::minmax_element(bytes.begin(), bytes.end());
      out << "    " << key << ": " << format(*low, 0) << " to " << format(*high, 0)
          << " bytes a press\n";
    }
    for (const RunFigures* run : good) {
      for (const KeyRun& keyRun : run->keys) {
        if (!keyRun.skipped.empty()) {
          out << "    " << keyRun.key << " not pressed: " << keyRun.skipped << "\n";
          break;
        }
      }
      break;
    }
    for (const auto* runs : {&r.manyMaps, &r.onePage}) {
      for (const RunFigures& run : *runs) {
        if (!run.problem.empty()) out << "    problem: " << run.problem << "\n";
        std::size_t unchanged = 0;
        std::size_t idleBytes = run.idleBytes;
        for (const KeyRun& keyRun : run.keys) {
          unchanged = 0;
          for (const KeySample& sample : keyRun.samples) unchanged += sample.screenChanged ? 0 : 1;
          if (unchanged > 0) {
            out << "    " << keyRun.key << ": " << unchanged << " of " << presses
                << " presses left the screen unchanged (not counted)\n";
          }
        }
        if (idleBytes > 0) out << "    wrote " << idleBytes << " bytes while idle\n";
      }
    }
  }
}

}  // namespace

void print_report(std::ostream& out, const std::vector<ProgramResults>& results,
                  const FolderSizes& sizes, int presses) {
  const std::vector<Row> table = rows(sizes);
  const ProgramResults* browser = find(results, "mapbrowser");
  const ProgramResults* nnn = find(results, "nnn");
  const ProgramResults* mc = find(results, "mc");

  out << "\n| figure | mapbrowser | nnn | mc | mapbrowser / nnn | goal |\n";
  out << "|---|---:|---:|---:|---:|---|\n";
  for (const Row& row : table) {
    const Figure b = value_of(row, browser);
    const Figure n = value_of(row, nnn);
    const Figure m = value_of(row, mc);
    out << "| " << row.label << " | " << format(b, row.decimals) << " | " << format(n, row.decimals)
        << " | " << format(m, row.decimals) << " | " << ratio(b, n) << " | " << row.goal << " |\n";
  }
  print_goals(out, table, browser, nnn);
  print_notes(out, results, presses);
}

}  // namespace mapbrowser::bench

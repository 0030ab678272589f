// The report: one table row a figure, one column a program, then the browser's ratios to nnn
// and to the floor and the goal; problems and unchanged screens are listed below so no figure
// hides one.
#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <tuple>

namespace mapbrowser::bench {
namespace {

using Figure = std::optional<double>;

// The goal for a key's bytes: within this multiple of the byte floor of the screen's change
// (measurement.h), which no terminal's bytes can go below: the glyphs themselves, and at most
// as much again for the cursor moves and the colours around them.
constexpr double byte_floor_share = 2;
// Must say the same as byte_floor_share: this text is printed, the number is what is compared.
constexpr const char* byte_floor_goal = "<= 2";

// Takes a copy to sort. An even count gives the mean of the two middle values, so 1, 2, 3, 4 gives
// 2.5; no values give no figure instead of a 0 that would read as a result.
Figure median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  if (values.size() % 2 == 1) return values[middle];
  return (values[middle - 1] + values[middle]) / 2;
}

// The runs that reached a complete first frame. The pointers lead into `runs`, which must outlive
// them unchanged.
std::vector<const RunFigures*> good_runs(const std::vector<RunFigures>& runs) {
  std::vector<const RunFigures*> good;
  for (const RunFigures& run : runs) {
    if (run.frameComplete) good.push_back(&run);
  }
  return good;
}

// A run for which `pick` returns nothing is left out of the median and does not count as 0.
Figure median_of(const std::vector<RunFigures>& runs,
                 const std::function<std::optional<double>(const RunFigures&)>& pick) {
  std::vector<double> values;
  for (const RunFigures* run : good_runs(runs)) {
    if (const auto value = pick(*run)) values.push_back(*value);
  }
  return median(values);
}

// `ofFloor` is bytes over byte floor, divided press by press before the median is taken, so it can
// differ from the ratio of the two medians in the rows beside it.
enum class KeyFigure { milliseconds, bytes, floorBytes, ofFloor };

// Over every press of the key in every run: the samples whose screen changed.
Figure key_median(const std::vector<RunFigures>& runs, const std::string& key, KeyFigure figure) {
  // The presses of every good run are pooled, so a run with more changed screens weighs more than
  // one with few.
  std::vector<double> values;
  for (const RunFigures* run : good_runs(runs)) {
    for (const KeyRun& keyRun : run->keys) {
      if (keyRun.key != key) continue;
      for (const KeySample& sample : keyRun.samples) {
        if (!sample.screenChanged) continue;
        const auto bytes = static_cast<double>(sample.bytes);
        const auto floor = static_cast<double>(sample.floorBytes);
        switch (figure) {
          case KeyFigure::milliseconds:
            values.push_back(sample.milliseconds);
            break;
          case KeyFigure::bytes:
            values.push_back(bytes);
            break;
          case KeyFigure::floorBytes:
            values.push_back(floor);
            break;
          case KeyFigure::ofFloor:
            // A change can have a floor of 0, for instance when cells only turned blank. Such a
            // press has no ratio and is left out here, though its bytes and time still count in
            // the other figures.
            if (floor > 0) values.push_back(bytes / floor);
            break;
        }
      }
    }
  }
  return median(values);
}

// Rounds first and groups the digits afterwards, so a carry from rounding is grouped correctly.
// 12345.6 with one decimal becomes "12,345.6".
std::string format(Figure value, int decimals) {
  if (!value) return "n/a";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  // Thousands separated. Built by appending: GCC 12 warns falsely on string::insert here.
  const std::string digits = text;
  // The sign is set aside so that no comma can follow it: -1234 becomes "-1,234".
  const std::size_t start = digits[0] == '-' ? 1 : 0;
  // With no decimals there is no point to find, and npos is cut down to the length, which makes
  // the whole text the integer part.
  const std::size_t point = std::min(digits.find('.'), digits.size());
  std::string separated = digits.substr(0, start);
  for (std::size_t i = start; i < point; ++i) {
    // `point - i` is the number of integer digits still to come. For 12345 it is 3 at the third
    // digit, so the comma goes before the 3.
    if (i > start && (point - i) % 3 == 0) separated += ',';
    separated += digits[i];
  }
  separated += digits.substr(point);
  return separated;
}

// The second argument is whatever program is compared with, not just nnn. Two zeros count as equal
// and give "1.00"; a figure above zero against zero gives "inf" instead of a division by zero.
std::string ratio(Figure browser, Figure nnn) {
  if (!browser || !nnn) return "n/a";
  if (*nnn == 0) return *browser == 0 ? "1.00" : "inf";
  return format(*browser / *nnn, 2);
}

using RoundFigures = std::map<int, double>;

// One line of the table together with how its goal is judged. `goal` is just text; the verdict
// comes from `limit`, from the two shares, or from both. A row with neither may still show a goal
// in the table but gets no line among the goals.
struct Row {
  std::string label;
  std::function<Figure(const ProgramResults&)> value;
  int decimals;
  std::string goal;
  // The browser's limit, from the browser's and nnn's results; nothing when the row has none.
  std::function<Figure(const ProgramResults& browser, const ProgramResults* nnn)> limit;
  // A figure of every run: its median in each round, so that the ratios are taken round by
  // round, of runs made close together. Empty for a figure of the whole run.
  std::function<RoundFigures(const ProgramResults&)> byRound = {};
  // Goals as a ratio of the browser's to nnn's or to the floor's, round by round; 0 for none.
  double ofNnn = 0;
  // Both shares are judged through paired_ratio, which needs `byRound`; a share set without it is
  // reported as n/a.
  double ofFloor = 0;
};

// Groups the good runs by their round. A round enters the map together with its first value, so no
// list is empty and each median can be dereferenced.
RoundFigures round_medians(const std::vector<RunFigures>& runs,
                           const std::function<std::optional<double>(const RunFigures&)>& pick) {
  std::map<int, std::vector<double>> values;
  for (const RunFigures* run : good_runs(runs)) {
    if (const auto value = pick(*run)) values[run->round].push_back(*value);
  }
  RoundFigures medians;
  for (const auto& [round, list] : values) medians[round] = *median(list);
  return medians;
}

// The browser's ratio to the other program in each round that both have: their median, and
// the lowest and the highest.
struct PairedRatio {
  double median = 0;
  double low = 0;
  double high = 0;
  // How many rounds both programs had; the table prints the spread when there is more than one.
  std::size_t rounds = 0;
};

// Divides the browser's median by the other program's within each round, then takes the median of
// those ratios. Rounds 1 and 2 with 10 and 12 ms against 20 and 20 ms give 0.50 and 0.60: median
// 0.55, low 0.50, high 0.60.
std::optional<PairedRatio> paired_ratio(const Row& row, const ProgramResults* browser,
                                        const ProgramResults* other) {
  if (!row.byRound || browser == nullptr || other == nullptr) return std::nullopt;
  const RoundFigures ours = row.byRound(*browser);
  const RoundFigures theirs = row.byRound(*other);
  std::vector<double> ratios;
  for (const auto& [round, value] : ours) {
    const auto their = theirs.find(round);
    // A round that the other program lacks, or where its figure is 0, has no ratio and is dropped.
    if (their != theirs.end() && their->second > 0) ratios.push_back(value / their->second);
  }
  if (ratios.empty()) return std::nullopt;
  // These are iterators into `ratios`. They stay valid below because median sorts a copy of its
  // own.
  const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  return PairedRatio{*median(ratios), *low, *high, ratios.size()};
}

// Pools the values themselves and does not take a median of medians, so longer lists weigh more.
Figure all_median(const std::vector<std::vector<double>>& lists) {
  std::vector<double> values;
  for (const auto& list : lists) values.insert(values.end(), list.begin(), list.end());
  return median(values);
}

// Builds the table without computing a figure: each row holds functions that are applied later to
// one program's results at a time. The browser's results decide which folders, batches and
// launches get rows, so the functions check their index against the program they are given, which
// may have fewer.
std::vector<Row> rows(const std::vector<ProgramResults>& results, int manyMaps) {
  const std::string many = format(manyMaps, 0) + " maps";
  auto manyRuns = [](auto pick) {
    return [pick](const ProgramResults& r) { return median_of(r.manyMaps, pick); };
  };
  auto frameMs = [](const RunFigures& run) -> Figure { return run.firstFrameMilliseconds; };
  auto execMs = [](const RunFigures& run) -> Figure { return run.execToFrameMilliseconds; };
  // A peak of 0 is taken as not measured, so that it does not pull the median down.
  auto peakMb = [](const RunFigures& run) -> Figure {
    if (run.peakResidentKb == 0) return std::nullopt;
    return static_cast<double>(run.peakResidentKb) / 1024.0;
  };
  auto frameBytes = [](const RunFigures& run) -> Figure {
    return static_cast<double>(run.firstFrameBytes);
  };
  // The name must equal the `key` text of the KeyRun exactly; a name that matches none gives n/a.
  auto key = [](std::string name, KeyFigure figure) {
    return [name, figure](const ProgramResults& r) { return key_median(r.manyMaps, name, figure); };
  };
  auto fixed = [](double limit) {
    return [limit](const ProgramResults&, const ProgramResults*) -> Figure { return limit; };
  };
  // A limit that is a multiple of nnn's own figure. Without nnn's results, or without that figure,
  // there is no limit and the goal reads n/a instead of met or not met.
  auto share_of_nnn = [](std::function<Figure(const ProgramResults&)> value, double share) {
    return [value, share](const ProgramResults&, const ProgramResults* nnn) -> Figure {
      if (nnn == nullptr) return std::nullopt;
      const Figure theirs = value(*nnn);
      return theirs ? Figure(*theirs * share) : std::nullopt;
    };
  };
  std::vector<Row> table;
  // The first frames, folder by folder, in the order the browser's results list them; the first
  // is the folder the keys are pressed in.
  const ProgramResults* browser = nullptr;
  // Unlike `find` below, this does not look at `skipped`; a browser entry without figures adds no
  // rows for its folders.
  for (const ProgramResults& r : results) {
    if (r.name == browser_name) browser = &r;
  }
  const std::size_t series = browser != nullptr ? browser->frames.size() : 0;
  for (std::size_t i = 0; i < series; ++i) {
    const FrameSeries& shape = browser->frames[i];
    // The index is captured by value because the functions are called after this loop has ended.
    // The bounds check gives n/a for a program that ran fewer series.
    auto seriesValue = [i](auto pick) {
      return [i, pick](const ProgramResults& r) -> Figure {
        if (i >= r.frames.size()) return std::nullopt;
        return median_of(r.frames[i].runs, pick);
      };
    };
    auto seriesRounds = [i](auto pick) {
      return [i, pick](const ProgramResults& r) -> RoundFigures {
        if (i >= r.frames.size()) return {};
        return round_medians(r.frames[i].runs, pick);
      };
    };
    const auto frame = seriesValue(frameMs);
    std::function<Figure(const ProgramResults&, const ProgramResults*)> limit;
    if (shape.lateBy > 0) {
      // For a series whose terminal answers late, the limit is the browser's own median in the
      // first series plus the delay: 40 ms there and a delay of 100 ms allow 140 ms. The delay is
      // copied into the function, which then needs no reference to `shape`.
      limit = [lateBy = shape.lateBy](const ProgramResults& b, const ProgramResults*) -> Figure {
        if (b.frames.empty()) return std::nullopt;
        const Figure instant =
            median_of(b.frames.front().runs,
                      [](const RunFigures& run) -> Figure { return run.firstFrameMilliseconds; });
        return instant ? Figure(*instant + lateBy) : std::nullopt;
      };
    }
    // The shares of nnn's time and of the floor's are of the time from exec, which leaves out
    // the harness's fork and the terminal's set-up: under load those vary by milliseconds.
    table.push_back({"start to first complete frame, " + shape.label + " (ms)", frame, 1,
                     shape.lateBy > 0 ? shape.goal : "", limit, seriesRounds(frameMs)});
    // The series' goal text stands on one of the two time rows: on the row from the start when the
    // terminal answers late, otherwise on this one. A share of the floor is appended, so "<= nnn"
    // with a share of 1.5 becomes "<= nnn, <= 1.5 x floor".
    std::string execGoal = shape.lateBy > 0 ? "" : shape.goal;
    if (shape.ofFloor > 0) {
      execGoal += (execGoal.empty() ? "" : ", ") + std::string("<= ") + format(shape.ofFloor, 1) +
                  " x floor";
    }
    // The limit stays empty because this row is judged by its shares of nnn's and the floor's
    // time, set just below.
    Row execRow{"exec to the first frame's last byte, " + shape.label + " (ms)",
                seriesValue(execMs),
                1,
                execGoal,
                {},
                seriesRounds(execMs)};
    execRow.ofNnn = shape.ofNnn;
    execRow.ofFloor = shape.ofFloor;
    table.push_back(execRow);
    Row bytesRow{"bytes of the first frame, " + shape.label,
                 seriesValue(frameBytes),
                 0,
                 "",
                 {},
                 seriesRounds(frameBytes)};
    // Without a byte limit the row has neither goal text nor verdict and just informs.
    if (shape.bytesAtMost > 0) {
      bytesRow.goal = "<= " + format(shape.bytesAtMost, 0);
      bytesRow.limit = fixed(shape.bytesAtMost);
    }
    table.push_back(bytesRow);
    const auto peak = seriesValue(peakMb);
    table.push_back({"peak resident memory at the first frame, " + shape.label + " (MB)", peak, 1,
                     "<= nnn", share_of_nnn(peak, 1.0), seriesRounds(peakMb)});
  }
  // These rows have no `byRound`, so their ratio cells divide one overall median by the other and
  // show no spread.
  const std::vector<Row> keysAndIdle = {
      {"bytes for one Down", key("Down", KeyFigure::bytes), 0, "", {}},
      {"byte floor of one Down's change", key("Down", KeyFigure::floorBytes), 0, "", {}},
      {"bytes for one Down over its byte floor", key("Down", KeyFigure::ofFloor), 2,
       byte_floor_goal, fixed(byte_floor_share)},
      {"time for one Down (ms)", key("Down", KeyFigure::milliseconds), 2, "", {}},
      {"bytes for one Right", key("Right", KeyFigure::bytes), 0, "", {}},
      {"time for one Right (ms)", key("Right", KeyFigure::milliseconds), 2, "", {}},
      {"bytes for one Page Down", key("Page Down", KeyFigure::bytes), 0, "", {}},
      {"byte floor of one Page Down's change", key("Page Down", KeyFigure::floorBytes), 0, "", {}},
      {"bytes for one Page Down over its byte floor", key("Page Down", KeyFigure::ofFloor), 2,
       byte_floor_goal, fixed(byte_floor_share)},
      {"time for one Page Down (ms)", key("Page Down", KeyFigure::milliseconds), 2, "", {}},
      {"wake-ups a second while idle", manyRuns([](const RunFigures& run) -> Figure {
         // Runs that measured the first frame alone have no idle time. Leaving them out also keeps
         // a zero `idleSeconds` out of the division; 6 wake-ups in 3 s give 2.
         if (!run.idleMeasured) return std::nullopt;
         return static_cast<double>(run.idleWakeups) / run.idleSeconds;
       }),
       2, "0", fixed(0)},
      {"CPU time in 3 s idle, utime+stime (ms)",
       manyRuns([](const RunFigures& run) -> Figure {
         if (!run.idleMeasured) return std::nullopt;
         return run.idleCpuMilliseconds;
       }),
       0,
       "",
       {}},
      {"run time in 3 s idle, schedstat (us)",
       manyRuns([](const RunFigures& run) -> Figure {
         if (!run.idleMeasured) return std::nullopt;
         return run.idleRunMicroseconds;
       }),
       0,
       "",
       {}},
  };
  table.insert(table.end(), keysAndIdle.begin(), keysAndIdle.end());
  // Limited to runs that measured idling, so this is the peak after the keys and the idle time,
  // apart from the first-frame peaks in the rows above.
  const auto peak = manyRuns([](const RunFigures& run) -> Figure {
    if (!run.idleMeasured) return std::nullopt;
    return static_cast<double>(run.peakResidentKb) / 1024.0;
  });
  table.push_back({"peak resident memory (MB)", peak, 1, "<= nnn", share_of_nnn(peak, 1.0)});
  // The browser's own: its interpreter's memory and its launches.
  const std::size_t folders = browser != nullptr ? browser->mapshellPeakMegabytes.size() : 0;
  for (std::size_t i = 0; i < folders; ++i) {
    table.push_back(
        {"mapshell's peak resident memory, " + browser->mapshellPeakMegabytes[i].first + " (MB)",
         [i](const ProgramResults& r) -> Figure {
           // The lists are matched by position, while the label is taken from the browser's; any
           // other program's results must keep the same order.
           if (i >= r.mapshellPeakMegabytes.size()) return std::nullopt;
           return median(r.mapshellPeakMegabytes[i].second);
         },
         1, "< 8", fixed(8)});
  }
  // The work on a batch line grows with its length, not with its square; SET's memory stays
  // within the environment's room.
  const std::size_t batches = browser != nullptr ? browser->mapshellBatches.size() : 0;
  for (std::size_t i = 0; i < batches; ++i) {
    // One function serves both rows of a batch: `memory` picks the megabytes or the seconds of
    // each run.
    const auto figure = [i](bool memory) {
      return [i, memory](const ProgramResults& r) -> Figure {
        if (i >= r.mapshellBatches.size()) return std::nullopt;
        std::vector<double> values;
        for (const BatchFigures& run : r.mapshellBatches[i].second)
          values.push_back(memory ? run.peakMegabytes : run.seconds);
        return median(values);
      };
    };
    const std::string& batch = browser->mapshellBatches[i].first;
    table.push_back({"mapshell, " + batch + " (s)", figure(false), 2, "", {}});
    table.push_back(
        {"mapshell's peak resident memory, " + batch + " (MB)", figure(true), 1, "", {}});
  }
  // With `shell` set this gives the times of the same game started through sh -c, the yardstick
  // for the browser's own launches. The values of all launch entries are pooled.
  auto launch = [](bool shell) {
    return [shell](const ProgramResults& r) -> Figure {
      std::vector<std::vector<double>> lists;
      for (const LaunchFigures& l : r.launches)
        lists.push_back(shell ? l.shellToGame : l.pressToGame);
      return all_median(lists);
    };
  };
  if (browser != nullptr && !browser->findLine.empty()) {
    // Over every key of every round whose screen changed.
    const auto findKeys = [](const ProgramResults& r, bool bytes) {
      // Returns the plain list because two kinds of row need it, the medians and the slowest key.
      std::vector<double> values;
      for (const FindFigures& run : r.findLine) {
        for (const KeySample& sample : run.samples) {
          if (!sample.screenChanged) continue;
          values.push_back(bytes ? static_cast<double>(sample.bytes) : sample.milliseconds);
        }
      }
      return values;
    };
    const std::string on = ", " + browser->findLabel;
    table.push_back({"time for one key in the find line" + on + " (ms)",
                     [findKeys](const ProgramResults& r) { return median(findKeys(r, false)); },
                     2,
                     "",
                     {}});
    table.push_back({"slowest key in the find line" + on + " (ms)",
                     [findKeys](const ProgramResults& r) -> Figure {
                       const std::vector<double> times = findKeys(r, false);
                       // max_element on an empty list returns its end, which must not be
                       // dereferenced.
                       if (times.empty()) return std::nullopt;
                       return *std::max_element(times.begin(), times.end());
                     },
                     2, "<= 2", fixed(2)});
    table.push_back({"bytes for one key in the find line" + on,
                     [findKeys](const ProgramResults& r) { return median(findKeys(r, true)); },
                     0,
                     "",
                     {}});
    table.push_back({"peak resident memory after the find line" + on + " (MB)",
                     [](const ProgramResults& r) {
                       std::vector<double> peaks;
                       for (const FindFigures& run : r.findLine) {
                         // The peak is optional in each run; a run without one is passed over.
                         if (run.peakResidentMegabytes) peaks.push_back(*run.peakResidentMegabytes);
                       }
                       return median(peaks);
                     },
                     1,
                     "",
                     {}});
  }
  if (browser != nullptr && !browser->launches.empty()) {
    const auto shell = launch(true);
    // The limit comes from the browser's own results, which hold both kinds of launch: a shell
    // median of 3.2 ms allows 4.2 ms.
    table.push_back({"P to the game's start, " + many + " (ms)", launch(false), 2, "<= sh -c + 1",
                     [shell](const ProgramResults& b, const ProgramResults*) {
                       const Figure theirs = shell(b);
                       return theirs ? Figure(*theirs + 1) : std::nullopt;
                     }});
    table.push_back({"sh -c to the same game's start (ms)", shell, 2, "", {}});
  }
  return table;
}

// A skipped program is treated as absent. The null pointer then turns its cells and ratios into
// n/a, while the notes still say why it was not run.
const ProgramResults* find(const std::vector<ProgramResults>& results, const std::string& name) {
  for (const ProgramResults& r : results) {
    if (r.name == name && r.skipped.empty()) return &r;
  }
  return nullptr;
}

Figure value_of(const Row& row, const ProgramResults* program) {
  return program == nullptr ? std::nullopt : row.value(*program);
}

// Judges each row in up to three ways: its share of nnn, its share of the floor and its limit.
// Each one that is set prints a line of its own, and a missing figure gives n/a, not a failure.
void print_goals(std::ostream& out, const std::vector<Row>& table, const ProgramResults* browser,
                 const ProgramResults* nnn, const ProgramResults* floor) {
  out << "\nGoals (mapbrowser):\n";
  const auto state = [](Figure value, Figure limit) -> std::string {
    if (!value.has_value() || !limit.has_value()) return "n/a";
    // A value equal to its limit meets the goal.
    return value.value() <= limit.value() ? "met" : "NOT met";
  };
  for (const Row& row : table) {
    // A share of another program's time is met by the median of the rounds' ratios.
    for (const auto& [share, other, name] :
         {std::tuple{row.ofNnn, nnn, "nnn"}, std::tuple{row.ofFloor, floor, "floor"}}) {
      // Zero means that the row has no such goal, so nothing is printed for it.
      if (share <= 0) continue;
      const auto paired = paired_ratio(row, browser, other);
      out << "  " << row.label << ", <= " << format(share, 1) << " x " << name << ": ";
      if (!paired) {
        out << "n/a\n";
        continue;
      }
      // The ratio is printed with two decimals but compared unrounded, so 1.004 against a share of
      // 1 prints as 1.00 and is not met.
      out << format(paired->median, 2) << " x " << name << ": "
          << (paired->median <= share ? "met" : "NOT met") << "\n";
    }
    if (!row.limit) continue;
    const Figure value = value_of(row, browser);
    // Without the browser there is nothing to pass to the limit function, which takes a reference.
    const Figure limit = browser != nullptr ? row.limit(*browser, nnn) : std::nullopt;
    out << "  " << row.label << ", " << row.goal << ": " << format(value, 2) << " against "
        << format(limit, 2) << ": " << state(value, limit) << "\n";
  }
}

// Lists what the medians leave out. The spreads and the cursor key mode come from the good runs,
// while the problems further down are taken from every run, including those whose first frame was
// never complete.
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
      // The first good run speaks for the program here.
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
      // The list is not empty at this point, so both iterators can be dereferenced.
      const auto [low, high] = std::minmax_element(bytes.begin(), bytes.end());
      out << "    " << key << ": " << format(*low, 0) << " to " << format(*high, 0)
          << " bytes a press\n";
    }
    // Looks at the first good run alone, as the closing break shows, and stops at its first
    // skipped key, so that one reason is not repeated for every run.
    for (const RunFigures* run : good) {
      for (const KeyRun& keyRun : run->keys) {
        if (!keyRun.skipped.empty()) {
          out << "    " << keyRun.key << " not pressed: " << keyRun.skipped << "\n";
          break;
        }
      }
      break;
    }
    // Pointers avoid copying the runs, whose first frames are stored as bytes. They lead into `r`,
    // which outlives this list.
    std::vector<const std::vector<RunFigures>*> allRuns = {&r.manyMaps};
    for (const FrameSeries& series : r.frames) allRuns.push_back(&series.runs);
    for (const LaunchFigures& launch : r.launches) {
      if (!launch.problem.empty()) out << "    launches: " << launch.problem << "\n";
    }
    for (const FindFigures& find : r.findLine) {
      if (!find.problem.empty()) out << "    find line: " << find.problem << "\n";
      // Which key was the slowest, since a median hides it.
      std::size_t slowest = find.samples.size();
      for (std::size_t i = 0; i < find.samples.size(); ++i) {
        if (!find.samples[i].screenChanged) continue;
        // An index equal to the sample count means that none has been chosen yet; that test comes
        // first, so the comparison after it does not read past the end. On a tie the earlier key
        // stays.
        if (slowest == find.samples.size() ||
            find.samples[i].milliseconds > find.samples[slowest].milliseconds) {
          slowest = i;
        }
      }
      // Fails when no key changed the screen or when `keys` is shorter than the samples. Passing
      // it also proves that there is a first sample for `front()`. The printed position counts
      // from 1.
      if (slowest < find.samples.size() && slowest < find.keys.size()) {
        out << "    find line: the slowest key " << find.keys[slowest] << " (key " << slowest + 1
            << " of " << find.samples.size() << "), "
            << format(find.samples[slowest].milliseconds, 2) << " ms; the opening /, "
            << format(find.samples.front().milliseconds, 2) << " ms\n";
      }
      std::size_t unchanged = 0;
      for (const KeySample& sample : find.samples) unchanged += sample.screenChanged ? 0 : 1;
      if (unchanged > 0) {
        out << "    find line: " << unchanged << " of " << find.samples.size()
            << " keys left the screen unchanged (not counted)\n";
      }
    }
    for (const auto* runs : allRuns) {
      for (const RunFigures& run : *runs) {
        if (!run.problem.empty()) out << "    problem: " << run.problem << "\n";
        std::size_t unchanged = 0;
        std::size_t idleBytes = run.idleBytes;
        for (const KeyRun& keyRun : run.keys) {
          // Started again for each key, so that one key's unchanged presses are not added to the
          // next key's.
          unchanged = 0;
          for (const KeySample& sample : keyRun.samples) unchanged += sample.screenChanged ? 0 : 1;
          if (unchanged > 0) {
            out << "    " << keyRun.key << ": " << unchanged << " of " << presses
                << " presses left the screen unchanged (not counted)\n";
          }
        }
        // Bytes written while idle are reported whether or not the run was a good one.
        if (idleBytes > 0) out << "    wrote " << idleBytes << " bytes while idle\n";
      }
    }
  }
}

// A row with figures by round shows the median of the rounds' ratios, with the lowest and the
// highest behind it, as in "0.55 (0.50-0.60)". Other rows show the plain ratio of the two overall
// medians.
std::string ratio_cell(const Row& row, const ProgramResults* browser, const ProgramResults* other) {
  if (!row.byRound) return ratio(value_of(row, browser), value_of(row, other));
  const auto paired = paired_ratio(row, browser, other);
  if (!paired) return "n/a";
  std::string cell = format(paired->median, 2);
  // With a single round the lowest and the highest equal the median, so the spread is left out.
  if (paired->rounds > 1) {
    cell += " (" + format(paired->low, 2) + "-" + format(paired->high, 2) + ")";
  }
  return cell;
}

}  // namespace

void print_report(std::ostream& out, const std::vector<ProgramResults>& results, int manyMaps,
                  int presses) {
  // The rows are built from the complete results, before the lookups below turn skipped programs
  // into null pointers.
  const std::vector<Row> table = rows(results, manyMaps);
  const ProgramResults* browser = find(results, browser_name);
  // This text must equal the name set by browser_with_processes_profile; otherwise the column
  // reads n/a throughout.
  const ProgramResults* processes = find(results, "mapbrowser, mapshell processes");
  const ProgramResults* nnn = find(results, "nnn");
  const ProgramResults* mc = find(results, "mc");
  const ProgramResults* floor = find(results, floor_name);

  // The browser as it runs by default, then with its folder work in mapshell processes as
  // before, each with its ratio to nnn, and the default's ratio to the floor. A figure of every
  // run has its ratios taken round by round: their median, and the lowest and the highest.
  out << "\n| figure | mapbrowser | mapbrowser, mapshell processes | nnn | mc | floor "
         "| mapbrowser / nnn | processes / nnn | mapbrowser / floor | goal |\n";
  out << "|---|---:|---:|---:|---:|---:|---:|---:|---:|---|\n";
  for (const Row& row : table) {
    out << "| " << row.label;
    // The order must follow the column titles above, since nothing else ties a cell to its
    // program.
    for (const ProgramResults* program : {browser, processes, nnn, mc, floor}) {
      out << " | " << format(value_of(row, program), row.decimals);
    }
    out << " | " << ratio_cell(row, browser, nnn) << " | " << ratio_cell(row, processes, nnn)
        << " | " << ratio_cell(row, browser, floor) << " | " << row.goal << " |\n";
  }
  // The goals use the same rows as the table, so a verdict and its cell rest on the same
  // functions.
  print_goals(out, table, browser, nnn, floor);
  print_notes(out, results, presses);
}

}  // namespace mapbrowser::bench

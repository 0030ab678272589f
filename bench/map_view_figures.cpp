// The map view's figures: map files written here (a grid of square rooms in up to 1,024
// sectors, as many walls as asked), the browser's view flipped between two of them or zoomed,
// and the medians of the presses.
#include "map_view_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>

namespace mapbrowser::bench {
namespace {

// Appends the low byte first, so 512 becomes 00 02; bits above the sixteenth are dropped.
void put16(std::string& bytes, std::uint32_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8 & 0xFF);
}

// Low half first, to keep the whole number little-endian. Negative coordinates arrive cast to
// unsigned and keep their two's complement: -2048 is written as 00 F8 FF FF.
void put32(std::string& bytes, std::uint32_t value) {
  put16(bytes, value & 0xFFFF);
  put16(bytes, value >> 16);
}

// A map of version 7: square rooms of four walls on a grid, and a last loop of what is left
// over, `walls` in all, one sprite a room and the start in the first. The rooms are shared out
// in order among as many sectors as there are rooms, up to 1,024, each at a floor height of its
// own, the last sector taking the loop left over too. The grid is wider or narrower by `shape`,
// so that two maps of one size draw differently.
std::string map_of_rooms(int walls, int shape) {
  std::vector<std::pair<std::int32_t, std::int32_t>> points;
  std::vector<int> point2;
  const int rooms = walls / 4;
  const int across = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(rooms)) * shape));
  const auto loop = [&](const std::vector<std::pair<std::int32_t, std::int32_t>>& corners) {
    const int first = static_cast<int>(points.size());
    for (std::size_t i = 0; i < corners.size(); ++i) {
      points.push_back(corners[i]);
      point2.push_back(first + static_cast<int>((i + 1) % corners.size()));
    }
  };
  for (int room = 0; room < rooms; ++room) {
    const std::int32_t x = room % across * 1024;
    const std::int32_t y = room / across * 1024;
    loop({{x, y}, {x + 768, y}, {x + 768, y + 768}, {x, y + 768}});
  }
  const int left = walls - static_cast<int>(points.size());
  if (left > 0) {
    std::vector<std::pair<std::int32_t, std::int32_t>> corners;
    for (int i = 0; i < left; ++i) corners.push_back({-2048 + i * 64, -1024 - (i % 2) * 512});
    loop(corners);
  }
  const int sectors = std::clamp(rooms, 1, 1024);
  std::string bytes;
  put32(bytes, 7);
  put32(bytes, 384);
  put32(bytes, 384);
  put32(bytes, 0);
  put16(bytes, 512);  // the angle
  put16(bytes, 0);    // the start's sector
  put16(bytes, static_cast<std::uint32_t>(sectors));
  for (int sector = 0; sector < sectors; ++sector) {
    const int firstWall = 4 * (sector * rooms / sectors);
    const int endWall = sector + 1 == sectors ? static_cast<int>(points.size())
                                              : 4 * ((sector + 1) * rooms / sectors);
    put16(bytes, static_cast<std::uint32_t>(firstWall));
    put16(bytes, static_cast<std::uint32_t>(endWall - firstWall));
    put32(bytes, static_cast<std::uint32_t>(-65536));                     // the ceiling
    put32(bytes, static_cast<std::uint32_t>(sector * 7919 % 97 * 1024));  // the floor
    bytes.append(40 - 12, '\0');
  }
  put16(bytes, static_cast<std::uint32_t>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    put32(bytes, static_cast<std::uint32_t>(points[i].first));
    put32(bytes, static_cast<std::uint32_t>(points[i].second));
    put16(bytes, static_cast<std::uint32_t>(point2[i]));
    put16(bytes, 0xFFFF);  // solid
    bytes.append(32 - 12, '\0');
  }
  const int sprites = std::min(rooms, 65535);
  put16(bytes, static_cast<std::uint32_t>(sprites));
  for (int room = 0; room < sprites; ++room) {
    put32(bytes, static_cast<std::uint32_t>(room % across * 1024 + 384));
    put32(bytes, static_cast<std::uint32_t>(room / across * 1024 + 384));
    bytes.append(44 - 8, '\0');
  }
  return bytes;
}

// Both the making and the measuring get the path from here, so the wall count must differ between
// series.
std::string folder_of(const std::string& base, const MapViewSeries& series) {
  return base + "/view-" + std::to_string(series.walls);
}

bool view_shown(const PtySession& session) {
  return session.row_text(24).starts_with("  [F3] back") &&
         session.row_text(24).find(" walls ") != std::string::npos;
}

// A terminal of 80 x 25 cells of 16 x 32 pixels that takes kitty images, as its answers to the
// browser's query tell it; given before they are asked, they are kept for the query.
constexpr int cell_width = 16;
constexpr int cell_height = 32;
const std::string kitty_answers = "\x1b_Gi=31;OK\x1b\\\x1b[6;" + std::to_string(cell_height) + ";" +
                                  std::to_string(cell_width) + "t\x1b[?62;22c";

// The keys of press i: Right and Left in turn, or + four times (to 16 times closer) and - four
// times.
void press(PtySession& session, const MapViewSeries& series, int i) {
  if (series.zoom) {
    session.send(i % 8 < 4 ? "+" : "-");
  } else {
    session.press(i % 2 == 0 ? VTERM_KEY_RIGHT : VTERM_KEY_LEFT);
  }
}

// For an even count this takes the upper of the two middle values: 1, 2, 3, 4 gives 3. No values
// give 0.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

std::vector<MapViewSeries> make_map_view_folders(const std::string& base) {
  const std::vector<MapViewSeries> series = {
      {"12 walls, cells, a flip", 12, false, false, 10, {}, {}, {}},
      {"65,535 walls, cells, a flip", 65535, false, false, 16, {}, {}, {}},
      {"65,535 walls, cells, a zoom step", 65535, false, true, 16, {}, {}, {}},
      {"65,535 walls, kitty image, a flip", 65535, true, false, 40, {}, {}, {}},
      {"65,535 walls, kitty image, a zoom step", 65535, true, true, 40, {}, {}, {}},
  };
  for (const MapViewSeries& one : series) {
    const std::string folder = folder_of(base, one);
    if (std::filesystem::exists(folder)) continue;
    std::filesystem::create_directories(folder);
    // Two maps of the same size and another shape, that the presses flip between.
    std::ofstream(folder + "/first.map", std::ios::binary) << map_of_rooms(one.walls, 1);
    std::ofstream(folder + "/second.map", std::ios::binary) << map_of_rooms(one.walls, 2);
  }
  return series;
}

void measure_map_view(const ProgramProfile& browser, const std::string& base,
                      const std::string& home, int presses, std::vector<MapViewSeries>& series) {
  for (MapViewSeries& one : series) {
    try {
      const MapFolder folder{folder_of(base, one), {"FIRST.MAP", "SECOND.MAP"}, 2};
      PtyOptions options = session_options(browser, folder, home);
      if (one.kitty) {
        // libvterm takes no images itself: the answers are the benchmark's, the image's bytes are
        // read past.
        options.unset.insert(options.unset.end(), {"TMUX", "STY", "MAPBROWSER_NO_IMAGES"});
        options.pixelWidth = 80 * cell_width;
        options.pixelHeight = 25 * cell_height;
      } else {
        options.environment.push_back({"MAPBROWSER_NO_IMAGES", "1"});
      }
      PtySession session(options);
      if (!session.wait_for_text("Maps found: 2", Milliseconds(20000))) {
        one.problem = "no first frame";
        continue;
      }
      if (one.kitty) session.send(kitty_answers);
      session.send("\x1bOR");  // F3
      if (!session.wait_until(view_shown, Milliseconds(5000))) {
        one.problem = "the view did not open";
        continue;
      }
      // The zoom about the map's top left corner, whose edges move at every step: in its middle
      // the largest map's walls cover every cell at the first zooms alike.
      if (one.zoom) session.send("jjjjiiii");
      session.wait_idle(Milliseconds(100), Milliseconds(5000));
      for (int i = 0; i < presses; ++i) {
        const std::size_t before = session.bytes_received();
        const auto sent = Clock::now();
        press(session, one, i);
        if (!session.wait_until([&](const PtySession& s) { return s.bytes_received() > before; },
                                Milliseconds(2000))) {
          one.problem = "a press got no answer";
          break;
        }
        session.wait_idle(Milliseconds(100), Milliseconds(5000));
        one.milliseconds.push_back(
            std::chrono::duration<double, std::milli>(session.last_output() - sent).count());
        one.bytes.push_back(static_cast<double>(session.bytes_received() - before));
      }
      browser.quit(session);
    } catch (const std::exception& error) {
      one.problem = error.what();
    }
  }
}

void print_map_view(std::ostream& out, const std::vector<MapViewSeries>& series) {
  out << "\nmap view, a key (Right and Left flipping between two maps, or + and - zooming to 16 "
         "times and back; the image in a window of 1280 x 800; median of every press):\n";
  for (const MapViewSeries& one : series) {
    out << "  " << std::left << std::setw(40) << one.label << std::right;
    if (!one.problem.empty()) {
      out << one.problem << "\n";
      continue;
    }
    out << std::fixed << std::setprecision(1) << std::setw(8) << median(one.milliseconds) << " ms  "
        << std::setprecision(0) << std::setw(7) << median(one.bytes) << " bytes  (max "
        << std::setprecision(1)
        << *std::max_element(one.milliseconds.begin(), one.milliseconds.end()) << " ms)"
        << "   goal: <= " << std::setprecision(0) << one.goalMilliseconds << " ms\n";
  }
}

}  // namespace mapbrowser::bench

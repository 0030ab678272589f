// The texts of the map details on row 24: the shown name, the counts and their places.
#include "browser/map_details.h"

#include <algorithm>
#include <string>

#include "console/cp437.h"

namespace mapbrowser {
namespace {

constexpr std::string_view cut_mark = "...";
constexpr std::size_t margin = 1;  // a blank at each end of the field
constexpr std::size_t gap = 2;     // blanks between the name and the contents

// 1,380 and 65,535: counts are 16-bit, so one separator at most.
std::string grouped(unsigned number) {
  std::string digits = std::to_string(number);
  if (digits.size() > 3) digits.insert(digits.size() - 3, ",");
  return digits;
}

std::string counted(unsigned number, std::string_view one, std::string_view many) {
  return grouped(number) + " " + std::string(number == 1 ? one : many);
}

}  // namespace

std::string name_worth_showing(std::string_view slotText, std::string_view realName) {
  const std::size_t end = slotText.find_last_not_of(' ');
  const std::string_view shown = end == std::string_view::npos ? "" : slotText.substr(0, end + 1);
  return shown == realName ? std::string() : std::string(realName);
}

std::string showable_name(std::string_view name) {
  constexpr char no_glyph = '?';
  // A control byte has no glyph here: the terminal would take it as a command. It is one byte
  // in UTF-8, never part of a longer sequence.
  std::string text(name);
  for (char& byte : text) {
    if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) byte = no_glyph;
  }
  return cp437::from_utf8(text, no_glyph);
}

std::string contents_text(const std::optional<MapCounts>& counts) {
  if (!counts) return std::string(not_a_map);
  return counted(counts->sectors, "sector", "sectors") + "  " +
         counted(counts->walls, "wall", "walls") + "  " +
         counted(counts->sprites, "sprite", "sprites");
}

std::string details_line(std::string_view name, const std::optional<MapCounts>& counts,
                         std::size_t width, std::string_view played) {
  std::string contents = contents_text(counts);
  if (!played.empty()) {
    std::string both = std::string(played) + std::string(gap, ' ') + contents;
    const std::size_t nameCells = name.empty() ? 0 : showable_name(name).size() + gap;
    const auto fits = [&](std::size_t cells) { return 2 * margin + nameCells + cells <= width; };
    // The counts give way first, then the date of the last play, before the real name is cut.
    const std::string_view count = played.substr(0, played.find(','));
    if (fits(both.size())) {
      contents = std::move(both);
    } else {
      contents = fits(played.size()) ? played : count;
    }
  }
  std::string line(width, ' ');
  const std::size_t contentsStart = width - margin - contents.size();
  line.replace(contentsStart, contents.size(), contents);
  if (name.empty()) return line;
  const std::string shown = fitted_name(name, contentsStart - gap - margin);
  line.replace(margin, shown.size(), shown);
  return line;
}

std::string fitted_cells(std::string shown, std::size_t room) {
  if (shown.size() > room) {
    shown.resize(room > cut_mark.size() ? room - cut_mark.size() : 0);
    shown += std::string_view(cut_mark).substr(0, std::min(room, cut_mark.size()));
  }
  return shown;
}

std::string fitted_name(std::string_view name, std::size_t room) {
  return fitted_cells(showable_name(name), room);
}

std::string titled_details_line(std::string_view title, std::string_view author,
                                std::string_view contents, std::size_t width) {
  constexpr std::string_view parts_gap = "  ";
  constexpr std::string_view by = " by ";
  const std::size_t room = width - 2 * margin;
  std::string named = fitted_cells(std::string(title), room);
  if (!author.empty() && named.size() + by.size() + author.size() <= room) {
    named += by;
    named += author;
  }
  std::string shownContents;
  for (std::string_view rest = contents; !rest.empty();) {
    const std::size_t cut = rest.find(parts_gap);
    const std::string_view part = rest.substr(0, cut);
    const std::size_t joined = shownContents.empty() ? part.size() : parts_gap.size() + part.size();
    if (named.size() + gap + shownContents.size() + joined > room) break;
    if (!shownContents.empty()) shownContents += parts_gap;
    shownContents += part;
    rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + parts_gap.size());
  }
  std::string line(width, ' ');
  line.replace(margin, named.size(), named);
  line.replace(width - margin - shownContents.size(), shownContents.size(), shownContents);
  return line;
}

}  // namespace mapbrowser

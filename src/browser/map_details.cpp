// The texts of the map details on row 24: the shown name, the counts and their places.
#include "browser/map_details.h"

#include <cstdint>
#include <optional>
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

// The length of the UTF-8 sequence that starts with `lead`, or 0 when no sequence starts so.
std::size_t sequence_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool continues_sequence(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The code point of the whole sequence of `length` bytes at the start of `bytes`.
char32_t code_point(std::string_view bytes, std::size_t length) {
  constexpr unsigned char lead_bits[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t value = static_cast<unsigned char>(bytes[0]) & lead_bits[length];
  for (std::size_t k = 1; k < length; ++k) {
    value = (value << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3F);
  }
  return value;
}

}  // namespace

std::string name_worth_showing(std::string_view slotText, std::string_view realName) {
  const std::size_t end = slotText.find_last_not_of(' ');
  const std::string_view shown = end == std::string_view::npos ? "" : slotText.substr(0, end + 1);
  return shown == realName ? std::string() : std::string(realName);
}

std::string showable_name(std::string_view name) {
  constexpr char no_glyph = '?';
  std::string shown;
  for (std::size_t i = 0; i < name.size();) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += static_cast<char>(byte);
      ++i;
      continue;
    }
    // A whole sequence is one character: its glyph's byte when the PC set has one. Any byte
    // that starts none, or a sequence cut short, stands alone; a control byte has no glyph.
    std::size_t length = sequence_length(byte);
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= name.size() || !continues_sequence(static_cast<unsigned char>(name[i + k]))) {
        length = 0;
      }
    }
    if (length == 0) {
      shown += no_glyph;
      ++i;
      continue;
    }
    // An ASCII character spelt long is no character of a valid name.
    const char32_t character = code_point(name.substr(i), length);
    const std::optional<std::uint8_t> glyph =
        character >= 0x80 ? cp437::from_unicode(character) : std::nullopt;
    shown += glyph ? static_cast<char>(*glyph) : no_glyph;
    i += length;
  }
  return shown;
}

std::string contents_text(const std::optional<MapCounts>& counts) {
  if (!counts) return std::string(not_a_map);
  return counted(counts->sectors, "sector", "sectors") + "  " +
         counted(counts->walls, "wall", "walls") + "  " +
         counted(counts->sprites, "sprite", "sprites");
}

std::string details_line(std::string_view name, const std::optional<MapCounts>& counts) {
  const std::string contents = contents_text(counts);
  std::string line(details_width, ' ');
  const std::size_t contentsStart = details_width - margin - contents.size();
  line.replace(contentsStart, contents.size(), contents);
  if (name.empty()) return line;
  std::string shown = showable_name(name);
  const std::size_t room = contentsStart - gap - margin;
  if (shown.size() > room) {
    shown.resize(room - cut_mark.size());
    shown += cut_mark;
  }
  line.replace(margin, shown.size(), shown);
  return line;
}

}  // namespace mapbrowser

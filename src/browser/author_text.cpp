// The text beside a map: its decoding into cells, and its title and author lines.
#include "browser/author_text.h"

#include <array>
#include <cstdint>
#include <optional>

#include "console/ascii_case.h"
#include "console/cp437.h"

namespace mapbrowser {
namespace {

constexpr char line_end = '\n';
constexpr char tab = '\t';
constexpr char no_glyph = '?';
constexpr char end_of_text = 0x1A;  // Ctrl-Z
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// A control character's cell: the layout's own, or its glyph's.
char control_cell(char byte) {
  return byte == '\0' ? ' ' : byte;
}

// A glyph's byte as a cell: the bytes that mean layout in the cells stand for that alone.
char glyph_cell(std::uint8_t code) {
  return code == '\n' || code == '\r' || code == '\t' ? no_glyph : static_cast<char>(code);
}

// Cells of the text up to `limit` bytes of it, decoded as UTF-8 or as the PC set.
std::string decode(std::string_view bytes, bool utf8, std::size_t limit) {
  bytes = bytes.substr(0, bytes.find(end_of_text));
  if (limit < bytes.size()) {
    // A character is never cut in two: the cells up to a limit are the start of the whole's.
    while (utf8 && limit > 0 && (static_cast<unsigned char>(bytes[limit]) & 0xC0) == 0x80) --limit;
    bytes = bytes.substr(0, limit);
  }
  if (utf8 && bytes.starts_with(byte_order_mark)) bytes.remove_prefix(byte_order_mark.size());
  std::string cells;
  cells.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const char byte = bytes[i];
    const auto code = static_cast<unsigned char>(byte);
    if (byte == '\r') {
      cells += line_end;
      i += i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
    } else if (code < 0x20 || code == 0x7F) {
      cells += control_cell(byte);
      ++i;
    } else if (code < 0x80 || !utf8) {
      cells += byte;
      ++i;
    } else {
      const cp437::Utf8Character character = cp437::read_utf8(bytes.substr(i));
      if (character.length == 0) {
        // Only a last sequence cut short gets here: the rest of it is one "?".
        cells += no_glyph;
        break;
      }
      const std::optional<std::uint8_t> glyph = cp437::from_unicode(character.codePoint);
      cells += glyph ? glyph_cell(*glyph) : no_glyph;
      i += character.length;
    }
  }
  return cells;
}

bool is_blank(char cell) {
  return cell == ' ' || cell == tab;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// The words before a colon in lower case, blanks between them one space: "map  NAME" is
// "map name".
std::string key_of(std::string_view words) {
  std::string key;
  for (const char cell : trimmed(words)) {
    if (is_blank(cell)) {
      if (key.back() != ' ') key += ' ';
    } else {
      key += ascii_lower(cell);
    }
  }
  return key;
}

enum class Field { title, author };

struct KeyWord {
  std::string_view key;
  Field field;
};

constexpr std::array<KeyWord, 11> key_words = {{
    {"title", Field::title},
    {"map title", Field::title},
    {"map name", Field::title},
    {"level name", Field::title},
    {"author", Field::author},
    {"authors", Field::author},
    {"author(s)", Field::author},
    {"map author", Field::author},
    {"by", Field::author},
    {"made by", Field::author},
    {"created by", Field::author},
}};

std::optional<Field> field_of(std::string_view key) {
  for (const KeyWord& word : key_words) {
    if (word.key == key) return word.field;
  }
  return std::nullopt;
}

// A value as row 24 shows it: a tab is a blank there, and a row holds no more.
std::string value_of(std::string_view text) {
  std::string value(trimmed(trimmed(text).substr(0, author_value_limit)));
  for (char& cell : value) {
    if (cell == tab) cell = ' ';
  }
  return value;
}

}  // namespace

bool is_utf8_text(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const cp437::Utf8Character character = cp437::read_utf8(bytes.substr(i));
    if (character.length != 0) {
      i += character.length;
      continue;
    }
    // Cut short at the end: the lead says more bytes than are left, and those left follow it.
    const cp437::Utf8Start start = cp437::utf8_start(static_cast<unsigned char>(bytes[i]));
    if (start.length == 0 || i + start.length <= bytes.size()) return false;
    for (std::size_t k = i + 1; k < bytes.size(); ++k) {
      if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80) return false;
    }
    return true;
  }
  return true;
}

std::string author_text_cells(std::string_view bytes) {
  return decode(bytes, is_utf8_text(bytes), bytes.size());
}

AuthorText parse_author_text(std::string_view bytes) {
  AuthorText found;
  const std::string cells = decode(bytes, is_utf8_text(bytes), author_bytes_limit);
  std::string_view rest = cells;
  for (std::size_t line = 0; line < author_lines_limit && !rest.empty(); ++line) {
    const std::size_t end = rest.find(line_end);
    const std::string_view text = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) continue;
    const std::optional<Field> field = field_of(key_of(text.substr(0, colon)));
    if (!field) continue;
    std::string& value = *field == Field::title ? found.title : found.author;
    if (value.empty()) value = value_of(text.substr(colon + 1));
    if (!found.title.empty() && !found.author.empty()) break;
  }
  return found;
}

}  // namespace mapbrowser

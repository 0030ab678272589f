// Code page 437, the PC's character set: the glyph of every byte as Unicode and UTF-8 for the
// terminal, its plain ASCII stand-in for a terminal without UTF-8, and the way back from a
// typed Unicode character to its byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mapbrowser::cp437 {

// The Unicode code point that shows byte `code` (0 shows as a blank).
char32_t to_unicode(std::uint8_t code);

// The UTF-8 bytes of that code point, as a view into a static table.
std::string_view to_utf8(std::uint8_t code);

// A printable ASCII character that looks most like the glyph: the glyph itself for ASCII,
// the letter without its accent, `+` `-` `|` for the box lines, `_` for the lower half block.
char ascii_stand_in(std::uint8_t code);

// Appends the UTF-8 encoding of any code point (invalid ones as U+FFFD).
void append_utf8(std::string& out, char32_t codePoint);

// The byte whose glyph is this code point, if code page 437 has one. ASCII maps to itself.
std::optional<std::uint8_t> from_unicode(char32_t codePoint);

// What the first byte of a UTF-8 sequence says: how many bytes the character takes and the
// bits of its code point that the byte carries; a length of 0 for a byte that starts none.
struct Utf8Start {
  std::size_t length = 0;
  char32_t bits = 0;
};
Utf8Start utf8_start(unsigned char lead);

// The UTF-8 character that `text` starts with: its length and code point; a length of 0 when
// the text starts with no whole, shortest-form character.
struct Utf8Character {
  std::size_t length = 0;
  char32_t codePoint = 0;
};
Utf8Character read_utf8(std::string_view text);

// UTF-8 text in this set: each character as its byte (ASCII as it is), and each character the
// set lacks, or byte that starts no whole sequence, as `missing`.
std::string from_utf8(std::string_view text, char missing);
// The same appended to `out`.
void append_from_utf8(std::string& out, std::string_view text, char missing);

}  // namespace mapbrowser::cp437

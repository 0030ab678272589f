// What the author wrote in the text file beside a map: its bytes as screen cells, and the title
// and author that its first lines name. Pure: bytes in, cells out, so the details row, the find
// line, the text panel and the map view all read the text alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mapbrowser {

// The title and author are looked for in the text's first lines alone: this many lines, within
// this many bytes.
inline constexpr std::size_t author_lines_limit = 50;
inline constexpr std::size_t author_bytes_limit = 4 * 1024;
// A value longer than a screen row is cut: nothing shows more of it.
inline constexpr std::size_t author_value_limit = 80;

// Screen cells, one a character: empty when the text names none.
struct AuthorText {
  std::string title;
  std::string author;
};

// Lines such as "Title: Castle", "  map name : Castle", "Author: Jo", "By: Jo" (any case, blanks
// before the colon, the value trimmed; the first of each that has a value) among the first lines.
AuthorText parse_author_text(std::string_view bytes);

// Whether the text is UTF-8: every sequence whole and of the shortest form, but a last one cut
// short, as a bounded read may cut it.
bool is_utf8_text(std::string_view bytes);

// The text as screen cells: UTF-8 where it is UTF-8 (a leading byte-order mark dropped), each
// character as its code page 437 byte or "?" where the set has none; the PC's own character set
// otherwise, each byte its cell. A line end (LF, CR LF or a lone CR) is one '\n', a tab stays
// '\t', and those are the only cells below 0x20 that are not a glyph: every other control
// character is its glyph's cell (NUL a blank), and a glyph whose byte is a line end's or a tab's
// is "?". A Ctrl-Z ends the text, as it ends a text file on DOS. Never longer than the bytes.
std::string author_text_cells(std::string_view bytes);

}  // namespace mapbrowser

// Fuzzes the reading of the text beside a map: its bytes as screen cells and its title and
// author lines.
//
// Cells, for any bytes: never more cells than bytes; no CR and no NUL; a line feed for each line
// end (LF, CR LF, a lone CR) and a tab for each tab before the first Ctrl-Z, and no others, so a
// glyph never reads as layout; in the PC set's case, the bytes themselves but for those.
//
// Title and author: at most 80 cells each, on one line (no line feed or tab), trimmed, and found
// in the cells of the text.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "browser/author_text.h"
#include "printable.h"

namespace mapbrowser {
namespace {

[[noreturn]] void fail(const char* what, std::string_view bytes) {
  std::fprintf(stderr, "author text property broken: %s\n  text: \"%s\"\n", what,
               printable(bytes).c_str());
  std::abort();
}

// The PC set's cells, written out plainly: each line end one LF, NUL a blank.
std::string pc_set_cells(std::string_view text) {
  std::string cells;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      cells += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cells += text[i] == '\0' ? ' ' : text[i];
    }
  }
  return cells;
}

void check_cells(std::string_view bytes) {
  const std::string cells = author_text_cells(bytes);
  if (cells.size() > bytes.size()) fail("more cells than bytes", bytes);
  if (cells.find_first_of(std::string_view("\r\0", 2)) != std::string::npos) {
    fail("a CR or a NUL among the cells", bytes);
  }
  const std::string layout = pc_set_cells(bytes.substr(0, bytes.find('\x1A')));
  for (const char byte : {'\n', '\t'}) {
    if (std::count(cells.begin(), cells.end(), byte) !=
        std::count(layout.begin(), layout.end(), byte)) {
      fail("layout cells that are no line end or tab of the text", bytes);
    }
  }
  if (!is_utf8_text(bytes) && cells != layout) fail("PC set bytes not kept as cells", bytes);
}

void check_value(const std::string& value, const std::string& cells, std::string_view bytes) {
  if (value.size() > author_value_limit) fail("a value longer than a row", bytes);
  if (value.find_first_of("\n\t") != std::string::npos) fail("a value of more than a line", bytes);
  if (!value.empty() && (value.front() == ' ' || value.back() == ' ')) {
    fail("a value not trimmed", bytes);
  }
  if (cells.find(value) == std::string::npos) fail("a value the text does not hold", bytes);
}

void check_author(std::string_view bytes) {
  const AuthorText found = parse_author_text(bytes);
  std::string cells = author_text_cells(bytes);
  std::replace(cells.begin(), cells.end(), '\t', ' ');
  check_value(found.title, cells, bytes);
  check_value(found.author, cells, bytes);
}

}  // namespace
}  // namespace mapbrowser

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  mapbrowser::check_cells(bytes);
  mapbrowser::check_author(bytes);
  return 0;
}

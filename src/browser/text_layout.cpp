#include "browser/text_layout.h"

namespace mapbrowser {

TextRows::TextRows(std::string_view cells) {
  cells_.reserve(cells.size());
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const char cell = cells[i];
    if (cell == '\n' || cell == '\r') {
      break_line(lineStart);
      if (cell == '\r' && i + 1 < cells.size() && cells[i + 1] == '\n') ++i;
      lineStart = cells_.size();
    } else if (cell == '\t') {
      const std::size_t column = cells_.size() - lineStart;
      cells_.append(tab_width - column % tab_width, ' ');
    } else {
      cells_.push_back(cell);
    }
  }
  // A last line without its line end is a row too; a line end that ends the text adds none.
  if (cells_.size() > lineStart) break_line(lineStart);
}

void TextRows::break_line(std::size_t lineStart) {
  const std::size_t end = cells_.size();
  std::size_t start = lineStart;
  while (end - start > width) {
    // A row breaks at a blank after a word: the one just past the row, or else the last on it.
    // A row without such a blank (one long word, maybe indented) is cut.
    std::size_t rowEnd = start + width;
    std::size_t next = rowEnd;
    if (cells_[rowEnd] != ' ') {
      std::size_t blank = rowEnd;
      while (blank > start && cells_[blank] != ' ') --blank;
      if (cells_[blank] == ' ') rowEnd = blank;
    }
    if (cells_[rowEnd] == ' ') {
      next = rowEnd;
      while (rowEnd > start && cells_[rowEnd - 1] == ' ') --rowEnd;
      if (rowEnd == start) rowEnd = next = start + width;
      while (next < end && cells_[next] == ' ') ++next;
    }
    rows_.push_back(
        {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(rowEnd - start)});
    start = next;
  }
  // The blanks after the last break make no row of their own.
  if (start < end || start == lineStart) {
    rows_.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start)});
  }
}

}  // namespace mapbrowser

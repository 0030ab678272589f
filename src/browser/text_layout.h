// The author's text laid out in rows of the screen's width, once, when the text panel opens:
// line ends (LF, CR LF, a lone CR) end a row, a tab goes on to the next column of eight, and a
// line longer than a row breaks after its last blank that fits, or is cut where it has none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mapbrowser {

class TextRows {
 public:
  static constexpr std::size_t width = 80;
  static constexpr std::size_t tab_width = 8;

  TextRows() = default;
  // The text as screen cells, one byte a cell; TAB, LF and CR are its layout, every other
  // byte is a cell as it is.
  explicit TextRows(std::string_view cells);

  std::size_t size() const { return rows_.size(); }
  // At most `width` cells, without the blanks where the row broke.
  std::string_view row(std::size_t index) const {
    const Row& row = rows_[index];
    return std::string_view(cells_).substr(row.start, row.length);
  }

 private:
  struct Row {
    std::uint32_t start;
    std::uint32_t length;
  };
  // The line's cells, its tabs expanded, are the end of cells_ from lineStart on.
  void break_line(std::size_t lineStart);

  // Every line's cells one after another; rows_ are stretches of it.
  std::string cells_;
  std::vector<Row> rows_;
};

}  // namespace mapbrowser

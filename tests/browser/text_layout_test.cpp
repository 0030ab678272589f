// The author's text in rows of 80 cells: line ends of every kind, tabs, word wrap and cuts,
// control glyphs kept as cells, and a line of 1 MB.
#include "browser/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mapbrowser {
namespace {

// Copies the rows out as strings, so the result does not depend on the local TextRows and a whole
// layout compares at once, its row count included.
std::vector<std::string> rows_of(std::string_view cells) {
  const TextRows rows(cells);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < rows.size(); ++i) out.emplace_back(rows.row(i));
  return out;
}

std::string repeated(std::string_view word, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += word;
  return text;
}

TEST(TextLayout, RowsOfEachKindOfText) {
  const std::string a80(80, 'a');
  // After 70 c's, four blanks, d and two blanks (77 cells) these would reach cell 97, so they move
  // to the next row and only the two blanks at the break go.
  const std::string b20(20, 'b');
  struct Case {
    const char* what;
    // A std::string, since one case holds a zero byte, where a plain C string would end.
    std::string cells;
    std::vector<std::string> rows;
  };
  // In the tab case the tab stands after 83 cells of the line and goes on to 88, five blanks;
  // counted from the row's start it would give one.
  const Case cases[] = {
      {"nothing", "", {}},
      {"a line end alone is one empty row", "\n", {""}},
      {"LF, CR LF and a lone CR each end a line",
       "one\ntwo\r\nthree\rfour",
       {"one", "two", "three", "four"}},
      {"CR LF is one line end, LF CR two", "a\r\n\nb\n\rc", {"a", "", "b", "", "c"}},
      {"empty lines between stay", "a\n\n\nb\n", {"a", "", "", "b"}},
      {"a tab goes on to the next column of eight",
       "\tx\nab\tc\n1234567\t8\n12345678\t9",
       {"        x", "ab      c", "1234567 8", "12345678        9"}},
      {"tabs count from the line's start, not the row's",
       std::string(75, 'x') + " yyyyyyy\tz",
       {std::string(75, 'x'), "yyyyyyy     z"}},
      {"80 cells fit a row", a80, {a80}},
      {"a blank just past the row breaks there", a80 + " next", {a80, "next"}},
      {"the last blank on the row, its blanks dropped",
       repeated("word ", 17) + "end",
       {repeated("word ", 15) + "word", "word end"}},
      {"blanks at the break go, blanks inside stay",
       std::string(70, 'c') + "    d  " + b20,
       {std::string(70, 'c') + "    d", b20}},
      {"a word without a blank is cut", a80 + "abc", {a80, "abc"}},
      {"an indented long word is cut, not left alone",
       "    " + a80,
       {"    " + std::string(76, 'a'), "aaaa"}},
      {"blanks after the last break make no row", a80 + "     \nz", {a80, "z"}},
      {"blanks alone are a row of blanks", std::string(85, ' '), {std::string(80, ' ')}},
      {"control glyphs and the PC's bytes are cells as they are",
       std::string("\x01\x1b[2J\x7f\xb0\xdb\x00!", 9),
       {std::string("\x01\x1b[2J\x7f\xb0\xdb\x00!", 9)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(rows_of(c.cells), c.rows);
  }
}

TEST(TextLayout, ALineOfOneMegabyteIsCutIntoRows) {
  std::string line(1 << 20, 'x');
  // The 101st cell: row 0 takes 80 x's, row 1 the 20 before the blank, and the 1048475 cells after
  // it make 13106 rows, the last of 75.
  line[100] = ' ';
  line += "\r\nlast";
  const TextRows rows(line);
  // The second row breaks at the blank; every other row of the line is a cut of 80 cells.
  ASSERT_EQ(rows.size(), 2 + ((1u << 20) - 101 + 79) / 80 + 1);
  EXPECT_EQ(rows.row(0), std::string(80, 'x'));
  EXPECT_EQ(rows.row(1), std::string(20, 'x'));
  // Stops short of the last two rows, the 75-cell remainder and "last"; ASSERT ends the test at
  // the first wrong row instead of reporting thousands.
  for (std::size_t i = 2; i + 2 < rows.size(); ++i) ASSERT_EQ(rows.row(i).size(), 80u) << i;
  EXPECT_EQ(rows.row(rows.size() - 1), "last");
}

}  // namespace
}  // namespace mapbrowser

// The text beside a map read as the author wrote it: the title and author lines, and its bytes
// as screen cells, in UTF-8 or the PC's character set.
#include "browser/author_text.h"

#include <gtest/gtest.h>

#include <string>

namespace mapbrowser {
namespace {

using namespace std::string_literals;

// One row of the parser's table: the bytes handed in, then the title and author expected back. An
// empty expected value means that no line gave one.
struct ParseCase {
  const char* what;
  std::string text;
  // Expected in the PC set's bytes, whatever the text came in: an é sent as C3 A9 is expected as
  // 82.
  std::string title;
  std::string author;
};

TEST(AuthorTextTest, FindsTheTitleAndAuthorLines) {
  // A hex escape takes in every hex digit after it, so a new case with a letter from a to f right
  // behind one must split the literal.
  const ParseCase cases[] = {
      {"plain", "Title: Castle\nAuthor: Jo\n", "Castle", "Jo"},
      {"blanks around the colon and value, any case", "  TITLE :  Castle  \r\n\tby\t:\tJo\t\r\n",
       "Castle", "Jo"},
      {"two-word keys, blanks between them as they come", "Map  Name: Keep\nAuthors: A, B\n",
       "Keep", "A, B"},
      {"the first of each that has a value", "Title:\nTitle: One\nTitle: Two\nBy: X\nBy: Y", "One",
       "X"},
      {"a colon in the value stays", "Title: Part 2: The Return\n", "Part 2: The Return", ""},
      {"lone CRs end lines, as old Macs wrote", "Title: A\rAuthor: B\r", "A", "B"},
      {"a line that only holds the word", "This map's title: Nope\nFilename: x.map\n", "", ""},
      {"a tab inside the value is a blank", "Title: A\tB\n", "A B", ""},
      {"after a Ctrl-Z nothing counts", "Author: Jo\x1ATitle: Hidden\n", "", "Jo"},
      {"PC set bytes stay as cells", "Title: Caf\x82\n", "Caf\x82", ""},
      {"UTF-8 becomes the PC set's bytes", "Title: Caf\xC3\xA9 \xE2\x99\xA5\n", "Caf\x82 \x03", ""},
      {"no such lines", "Just a description.\n", "", ""},
  };
  for (const ParseCase& c : cases) {
    const AuthorText found = parse_author_text(c.text);
    EXPECT_EQ(found.title, c.title) << c.what;
    EXPECT_EQ(found.author, c.author) << c.what;
  }
}

TEST(AuthorTextTest, LooksOnlyInTheFirstLinesAndBoundsTheValue) {
  // As many line ends as lines are looked at: text after them starts one line too late, while one
  // line end fewer puts it on the last line that counts.
  std::string fifty(author_lines_limit, '\n');
  EXPECT_EQ(parse_author_text(std::string(author_lines_limit - 1, '\n') + "Title: In").title, "In");
  EXPECT_EQ(parse_author_text(fifty + "Title: Out").title, "");
  // Fills the byte limit alone, so the title on only the second line is already out of reach.
  const std::string longLine(author_bytes_limit, 'x');
  EXPECT_EQ(parse_author_text(longLine + "\nTitle: Out").title, "");
  const AuthorText huge = parse_author_text("Title: " + std::string(500, 'T') + "\n");
  EXPECT_EQ(huge.title, std::string(author_value_limit, 'T'));
  // Cut where a blank stands, the value is trimmed again.
  const std::string cutAtABlank = std::string(author_value_limit - 1, 'T') + " x";
  // The cut keeps 79 T and the blank, and trimming leaves the 79 T. The literal 79 is
  // author_value_limit - 1 and has to follow that limit.
  EXPECT_EQ(parse_author_text("Title: " + cutAtABlank).title, cutAtABlank.substr(0, 79));
  // The first bytes end inside a character: it is left out, not shown as a "?".
  const std::string before = "Title: caf";
  const std::string lines(author_lines_limit - 1, '\n');
  // Blanks, line ends and "Title: caf" together make one byte less than the limit, so C3 is the
  // last byte read and A9 the first one lost. The blanks all lie on the first line, which keeps
  // the title on the last line looked at.
  const std::string blanks(author_bytes_limit - 1 - before.size() - lines.size(), ' ');
  EXPECT_EQ(parse_author_text(blanks + lines + before + "\xC3\xA9\n").title, "caf");
}

struct CellsCase {
  const char* what;
  std::string bytes;
  std::string cells;
};

TEST(AuthorTextTest, DecodesTheBytesIntoCells) {
  // The s suffix keeps the NUL inside its case; a plain literal would end there.
  const CellsCase cases[] = {
      {"ASCII as it is, tabs kept", "a\tb", "a\tb"},
      {"every line end one LF", "a\r\nb\rc\nd\r", "a\nb\nc\nd\n"},
      {"UTF-8 to the PC set, a lacking glyph as ?", "\xC3\xA9\xE2\x94\x80\xD0\x96", "\x82\xC4?"},
      {"a byte-order mark dropped", "\xEF\xBB\xBFok", "ok"},
      {"not UTF-8: the PC set, each byte its cell", "\x82t\xE9\xC4", "\x82t\xE9\xC4"},
      {"one stray byte makes the whole text the PC set's", "\xC3\xA9 \xFF", "\xC3\xA9 \xFF"},
      {"control bytes are their glyphs, ESC too, NUL a blank", "\x1B[2J\x01\x7F\0x"s,
       "\x1B[2J\x01\x7F x"},
      {"glyphs that share a layout byte are ?", "\xE2\x97\x8B\xE2\x97\x99\xE2\x99\xAA", "???"},
      {"a Ctrl-Z ends the text", "end\x1Amore", "end"},
      {"a sequence cut at the end is still UTF-8", "\xC3\xA9\xE2\x94", "\x82?"},
  };
  for (const CellsCase& c : cases) EXPECT_EQ(author_text_cells(c.bytes), c.cells) << c.what;
}

// Only a sequence cut by the end of the text is forgiven, since a bounded read can split a
// character.
TEST(AuthorTextTest, TellsUtf8FromOtherBytes) {
  EXPECT_TRUE(is_utf8_text("plain"));
  EXPECT_TRUE(is_utf8_text("\xE2\x94"));        // cut short by the read
  EXPECT_FALSE(is_utf8_text("\xE2\x94x"));      // cut short in the middle
  EXPECT_FALSE(is_utf8_text("\xC0\xAF"));       // overlong
  EXPECT_FALSE(is_utf8_text("\x82 DOS text"));  // a PC set byte
}

}  // namespace
}  // namespace mapbrowser

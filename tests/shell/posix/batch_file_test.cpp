// Reading batch files line by line: the line ends DOS knows, a file that changes or goes while
// it is read, labels, and reading that stays linear in the file's length.
#include "shell/batch_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

class BatchFileTest : public ::testing::Test {
 protected:
  void write(const std::string& content, std::ios::openmode mode = std::ios::trunc) {
    std::ofstream(path_, std::ios::binary | std::ios::out | mode) << content;
  }
  static std::vector<std::string> all_lines(BatchFile& file) {
    std::vector<std::string> lines;
    std::string line;
    while (file.next_line(line) == BatchFile::Outcome::line) lines.push_back(line);
    return lines;
  }

  testing::TempFolder base_{"batch-file"};
  std::string path_ = (base_ / "t.bat").string();
};

TEST_F(BatchFileTest, LinesEndAtCrLfCrOrLfAndTheFileAtCtrlZ) {
  const std::string longLine(BatchFile::piece_size * 2 + 7, 'x');
  // A CR that is the last byte of a piece, its LF in the next one.
  const std::string atPieceEnd(BatchFile::piece_size - 1, 'y');
  struct Case {
    std::string content;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\rc", {"a", "b", "c"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\rb\n\nc\r\n", {"a", "", "b", "", "c"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\nb\x1a\r\nc\r\n", {"a", "b"}},
      {"\x1a"
       "a\r\n",
       {}},
      {"", {}},
      {"last", {"last"}},
      {longLine + "\r\nz", {longLine, "z"}},
      {atPieceEnd + "\r\nz", {atPieceEnd, "z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 20));
    write(c.content);
    BatchFile file(path_);
    EXPECT_EQ(all_lines(file), c.lines);
  }
}

TEST_F(BatchFileTest, SeesTheFileAsItIsAtEachLine) {
  write("one\r\ntwo\r\n");
  BatchFile file(path_);
  std::string line;
  ASSERT_EQ(file.next_line(line), BatchFile::Outcome::line);
  write("three\r\n", std::ios::app);  // added while the file runs
  EXPECT_EQ(all_lines(file), (std::vector<std::string>{"two", "three"}));
  fs::remove(path_);
  EXPECT_EQ(file.next_line(line), BatchFile::Outcome::missing);
  EXPECT_EQ(file.go_to_label("x"), BatchFile::Outcome::missing);
  // A FIFO in its place, with nobody writing to it, ends the file instead of hanging.
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  EXPECT_EQ(file.next_line(line), BatchFile::Outcome::end);
}

TEST_F(BatchFileTest, GoesToTheLineAfterALabelFromTheStart) {
  write(":top\r\nfirst\r\n  :Done  now\r\nafter\r\n:done\r\n");
  BatchFile file(path_);
  std::string line;
  ASSERT_EQ(file.next_line(line), BatchFile::Outcome::line);
  ASSERT_EQ(file.next_line(line), BatchFile::Outcome::line);
  EXPECT_EQ(file.go_to_label("DONE"), BatchFile::Outcome::line);
  ASSERT_EQ(file.next_line(line), BatchFile::Outcome::line);
  EXPECT_EQ(line, "after");
  EXPECT_EQ(file.go_to_label("top"), BatchFile::Outcome::line);
  EXPECT_EQ(all_lines(file).front(), "first");
  EXPECT_EQ(file.go_to_label("nowhere"), BatchFile::Outcome::end);
  write(":nomonsters\r\nnone\r\n:nomonst\r\nshort\r\n");
  EXPECT_EQ(file.go_to_label("NOMONSTERS2"), BatchFile::Outcome::line);
  ASSERT_EQ(file.next_line(line), BatchFile::Outcome::line);
  EXPECT_EQ(line, "none");
  EXPECT_EQ(file.go_to_label("nomonst"), BatchFile::Outcome::line);
  ASSERT_EQ(file.next_line(line), BatchFile::Outcome::line);
  EXPECT_EQ(line, "short");
}

// Each line costs a read of about one piece wherever it is in the file, so the bytes read for
// the whole file grow with its length, not with its square.
TEST_F(BatchFileTest, ReadingEveryLineReadsEachPartOfTheFileAboutOnce) {
  constexpr std::size_t line_count = 20000;
  std::string content;
  for (std::size_t i = 0; i < line_count; ++i) content += "echo line " + std::to_string(i) + "\r\n";
  write(content);
  BatchFile file(path_);
  EXPECT_EQ(all_lines(file).size(), line_count);
  EXPECT_LE(file.bytes_read(), content.size() + line_count * BatchFile::piece_size);
}

}  // namespace
}  // namespace mapbrowser

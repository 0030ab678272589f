// What the built browser sends the terminal on its way to the first page and around a launch:
// one cursor question at the start and none after the folder work, and every line end as it is
// meant (CR LF, never CR CR LF), its own and mapshell's messages alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using testing::PtyOptions;
using testing::PtySession;
namespace fs = std::filesystem;

constexpr std::string_view cursor_question = "\x1b[6n";

std::size_t occurrences(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

class StartOutputTest : public ::testing::Test {
 protected:
  StartOutputTest() {
    for (const char* name : {"e1l1.map", "e1l2.map", "castle_of_doom_final.map"}) {
      folder.write(name, "map");
    }
  }

  PtyOptions options() const { return testing::browser_in(folder.path()); }

  testing::TempFolder folder{"mapbrowser-start"};
};

// With and without a newboard.map: without one, mapshell's REN says so on the red screen, and
// the page is still drawn without asking where that message left the cursor; nor is the cursor
// asked for at the start, which clears the screen.
TEST_F(StartOutputTest, NoCursorQuestionBeforeTheFirstPage) {
  for (const bool newBoard : {true, false}) {
    SCOPED_TRACE(newBoard ? "with newboard.map" : "without newboard.map");
    if (newBoard) folder.write("newboard.map", "board");
    PtySession session(options());
    ASSERT_TRUE(session.wait_for_text("Maps found: 3")) << session.screen_text();
    session.wait_idle();
    EXPECT_EQ(occurrences(session.output(), cursor_question), 0u);
    session.send("\x1b");
    ASSERT_NE(session.wait_exit(), -1);
    fs::remove(folder / "newboard.map");
  }
}

TEST_F(StartOutputTest, LineEndsAreSentAsMeant) {
  // The game writes lines of its own; the terminal adds their carriage returns.
  folder.program("SW", "echo first line\necho second line\n");
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 3")) << session.screen_text();
  session.wait_idle();
  session.send("p");
  ASSERT_TRUE(session.wait_for_text("Maps found: 3")) << session.screen_text();
  session.wait_idle();
  session.send("\x1b");
  ASSERT_NE(session.wait_exit(), -1);

  const std::string& output = session.output();
  // mapshell's message for the missing newboard.map, and the game's lines, went out.
  EXPECT_NE(output.find("file not found\r\n"), std::string::npos);
  EXPECT_NE(output.find("second line\r\n"), std::string::npos);
  EXPECT_EQ(output.find("\r\r\n"), std::string::npos);
}

}  // namespace
}  // namespace mapbrowser

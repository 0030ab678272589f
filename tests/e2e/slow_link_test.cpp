// The built browser behind a slow link (a terminal whose answers to the cursor question come
// late, as over a slow ssh connection): no late answer may reach the shell that started it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using namespace std::chrono_literals;
using testing::PtyOptions;
using testing::PtySession;
namespace fs = std::filesystem;

class SlowLinkTest : public ::testing::Test {
 protected:
  SlowLinkTest() {
    folder.write("e1l1.map", "map");
    folder.write("newboard.map", "board");
  }

  testing::TempFolder folder{"mapbrowser-slow"};
};

// The terminal answers only after the browser has asked its last questions at Esc. The shell
// after it reads whatever input is left: a late answer there would be typed at its prompt.
TEST_F(SlowLinkTest, LateCursorAnswersAtTheEndStayWithTheBrowser) {
  PtyOptions o;
  o.program = "/bin/sh";
  o.arguments = {"-c",
                 "\"$0\"; echo \"status $?\" > status.txt; "
                 "stty -icanon -echo min 0 time 5; cat -v > left-over.txt",
                 testing::browser_program()};
  o.workingDirectory = folder.string();
  PtySession session(o);
  ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
  session.wait_idle();

  session.send("\x1b");
  // Nothing is read, so nothing is answered, until well after the browser's own waits for an
  // answer have run out.
  std::this_thread::sleep_for(1200ms);
  ASSERT_NE(session.wait_exit(5000ms), -1);

  EXPECT_EQ(folder.read("status.txt"), "status 0\n");
  EXPECT_EQ(folder.read("left-over.txt"), "") << "the shell got the terminal's late answers";
  EXPECT_EQ(folder.read("newboard.map"), "board");
  EXPECT_FALSE(fs::exists(folder / "dirlist.qzv"));
}

}  // namespace
}  // namespace mapbrowser

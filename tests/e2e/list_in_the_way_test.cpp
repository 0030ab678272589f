// The built mapbrowser in a pseudo-terminal with a FIFO where its list goes: the start does
// not hang on it, the user reads why the run stopped, and the folder is as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;
using testing::PtySession;

class ListInTheWay : public ::testing::Test {
 protected:
  testing::TempFolder folder{"mapbrowser-fifo"};
};

TEST_F(ListInTheWay, AFifoNamedLikeTheListStopsTheStartInsteadOfHangingIt) {
  folder.write("e1l1.map", "map");
  folder.write("newboard.map", "board");
  ASSERT_EQ(::mkfifo((folder / "dirlist.qzv").c_str(), 0600), 0);

  PtySession session(testing::browser_in(folder.path()));
  ASSERT_TRUE(session.wait_for_text("Device I/O error")) << session.screen_text();
  ASSERT_TRUE(session.wait_for_text("Hit any key")) << session.screen_text();
  ASSERT_TRUE(session.wait_for_input_wait());  // keys typed before the prompt waits are dropped
  session.send("x");
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 57);
  EXPECT_TRUE(fs::is_fifo(folder / "dirlist.qzv"));
  EXPECT_TRUE(fs::exists(folder / "newboard.map"));
  EXPECT_FALSE(fs::exists(folder / "newboard.qzv"));
}

}  // namespace
}  // namespace mapbrowser

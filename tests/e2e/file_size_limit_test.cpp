// The built mapbrowser under a limit of a file's size (ulimit -f): a write past it is refused as
// a full disk refuses it, and the run never ends by the signal that the limit raises (SIGXFSZ),
// which its signal policy otherwise takes for an end asked from outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;
using testing::PtySession;

TEST(FileSizeLimit, AListPastTheLimitStopsTheStartAsAFullDiskDoes) {
  const testing::TempFolder folder("mapbrowser-size-limit");
  // The list of 60 maps is well over the limit of one block of 512 bytes.
  for (int i = 0; i < 60; ++i) folder.write("level" + std::to_string(i) + ".map", "map");
  folder.write("newboard.map", "board");
  testing::PtyOptions options = testing::browser_in(folder.path());
  options.arguments = {"-c", "ulimit -f 1 && exec \"$0\"", testing::browser_program()};
  options.program = "/bin/sh";
  PtySession session(options);
  ASSERT_TRUE(session.wait_for_text("Device I/O error")) << session.screen_text();
  ASSERT_TRUE(session.wait_for_text("Hit any key")) << session.screen_text();
  ASSERT_TRUE(session.wait_for_input_wait());
  session.send("x");
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 57);
  EXPECT_TRUE(fs::exists(folder / "newboard.map"));
  EXPECT_FALSE(fs::exists(folder / "newboard.qzv"));
  EXPECT_FALSE(fs::exists(folder / "dirlist.qzv"));
}

}  // namespace
}  // namespace mapbrowser

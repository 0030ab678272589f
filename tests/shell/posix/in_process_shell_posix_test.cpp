// The interpreter's library as the browser runs its folder work, where only POSIX shows it: a
// program's status does not become the next command's ERRORLEVEL, and a command reads the null
// device, never the browser's own input.
// Linux only: the test's standard input replaced by a pipe, programs from /bin.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "host/common/dos_folder_view.h"
#include "shell/in_process_shell.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

TEST(InProcessShellPosix, NoErrorLevelCarriesOverAndNoInputIsRead) {
  testing::TempFolder folder("mapshell-inprocess");
  folder.write("e1l1.map", "map");
  folder.write("e1l2.map", "map");
  const std::unique_ptr<DosFolderView> view = open_folder_view(folder.string());
  ShellInProcess shell(*view);

  // false ends with 1: within its own session that is the ERRORLEVEL, in the next one not.
  folder.write("within.bat", "@ECHO OFF\r\nfalse\r\nIF ERRORLEVEL 1 REN e1l1.map within.map\r\n");
  EXPECT_EQ(shell.run_folder_work("CALL within.bat").exitStatus, 0);
  EXPECT_TRUE(folder.exists("within.map"));
  EXPECT_EQ(shell.run_folder_work("false").exitStatus, 1);
  EXPECT_EQ(shell.run_folder_work("IF ERRORLEVEL 1 REN e1l2.map leaked.map").exitStatus, 0);
  EXPECT_FALSE(folder.exists("leaked.map"));

  // The browser's input holds a yes; DEL *.* asks, reads the null device's end, deletes nothing.
  int keys[2];
  ASSERT_EQ(::pipe2(keys, O_NONBLOCK), 0);
  ASSERT_EQ(::write(keys[1], "Y\n", 2), 2);
  const int savedInput = ::dup(0);
  ::dup2(keys[0], 0);
  const CommandRun asked = shell.run_folder_work("DEL *.*");
  ::dup2(savedInput, 0);
  ::close(savedInput);
  char left[4] = {};
  EXPECT_EQ(::read(keys[0], left, sizeof left), 2);  // the yes is still there
  ::close(keys[0]);
  ::close(keys[1]);
  EXPECT_EQ(asked.outcome, StartOutcome::started);
  EXPECT_TRUE(folder.exists("within.map"));
  EXPECT_TRUE(folder.exists("e1l2.map"));
}

}  // namespace
}  // namespace mapbrowser

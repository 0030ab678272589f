// The interpreter's library as the browser runs its folder work: each command is a session of
// its own over the one folder view, so that nothing a command does to the session (the current
// directory, the environment, ECHO, ERRORLEVEL, a batch file's state) reaches the next command
// or the browser; only its changes to the folder remain, which the next command sees.
#include "shell/in_process_shell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/common/dos_folder_view.h"
#include "host/common/shell_environment.h"
#include "support/temp_folder.h"
#include "system/interpreter_status.h"

namespace mapbrowser {
namespace {

class InProcessShellTest : public ::testing::Test {
 protected:
  InProcessShellTest() {
    folder_.write("e1l1.map", "map");
    folder_.folder("sub");
    folder_.write("sub/deep.map", "sub map");
    set_environment_entry(kept_entry, "as it was");
    set_environment_entry(set_entry, "");
  }
  ~InProcessShellTest() override {
    set_environment_entry(kept_entry, "");
    set_environment_entry(set_entry, "");
  }

  int run(std::string_view command) {
    const CommandRun run = shell_.run_folder_work(command);
    EXPECT_EQ(run.outcome, StartOutcome::started);
    return run.exitStatus;
  }

  static constexpr const char* kept_entry = "MAPSHELL_TEST_KEPT";
  static constexpr const char* set_entry = "MAPSHELL_TEST_SET";
  testing::TempFolder folder_{"mapshell-inprocess"};
  std::unique_ptr<DosFolderView> view_ = open_folder_view(folder_.string());
  ShellInProcess shell_{*view_};
};

TEST_F(InProcessShellTest, NothingThatACommandDoesToItsSessionReachesTheNext) {
  struct Case {
    const char* change;  // a command line, or a batch file's lines called from one
    bool batch;
  };
  const Case cases[] = {
      {"CD SUB", false},
      {"SET MAPSHELL_TEST_SET=leaked", false},
      {"SET MAPSHELL_TEST_KEPT=", false},
      {"SET MAPSHELL_TEST_KEPT=changed", false},
      {"ECHO OFF", false},
      {"@ECHO OFF\r\nCD SUB\r\nSET MAPSHELL_TEST_SET=leaked\r\nSET MAPSHELL_TEST_KEPT=\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    if (c.batch) {
      folder_.write("change.bat", c.change);
      EXPECT_EQ(run("CALL change.bat"), 0);
    } else {
      EXPECT_EQ(run(c.change), 0);
    }
    // The next command starts at the root, with the environment and ECHO as they were.
    EXPECT_EQ(run("dir /b *.map>list.txt"), 0);
    EXPECT_EQ(folder_.read("list.txt"), "E1L1.MAP\r\n");
    EXPECT_EQ(run("ECHO>echo.txt"), 0);
    EXPECT_EQ(folder_.read("echo.txt"), "ECHO is on\r\n");
    std::string directory;
    ASSERT_TRUE(view_->current_directory('C', directory));
    EXPECT_EQ(directory, "\\");
    EXPECT_EQ(environment_value(kept_entry), "as it was");
    EXPECT_EQ(environment_value(set_entry), std::nullopt);
  }
}

// The statuses are mapshell's own, and the folder work's changes are seen by the next command
// through the same view.
TEST_F(InProcessShellTest, StatusesAsTheInterpreterEndsWithThem) {
  namespace status = interpreter_status;
  EXPECT_EQ(run("REN e1l1.map e1l1.qzv"), status::worked);
  EXPECT_EQ(run("REN e1l1.map e1l1.qzv"), status::failed);  // gone: the rename before was seen
  folder_.folder("list.txt");
  EXPECT_EQ(run("dir /b *.qzv>list.txt"),
            status::redirection_refused);  // a folder holds the list's name
  EXPECT_EQ(run("IF EXIST e1l1.qzv REN e1l1.qzv e1l1.map"), status::worked);
  EXPECT_TRUE(folder_.exists("e1l1.map"));
  EXPECT_EQ(run("no_such_program"), status::program_not_started);
}

}  // namespace
}  // namespace mapbrowser

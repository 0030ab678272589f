// Ctrl-Z, Ctrl-C and Ctrl-\ typed while the browser's own folder commands run (the search at
// the start, the clean-up at Esc): the screen is the browser's, so they are plain keys there
// too. The browser is started from a real interactive shell, which would report a stop.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using namespace std::chrono_literals;
using testing::PtyOptions;
using testing::PtySession;
namespace fs = std::filesystem;

class KeysDuringFolderWorkTest : public ::testing::Test {
 protected:
  KeysDuringFolderWorkTest() {
    folder.write("e1l1.map", "map");
    folder.write("newboard.map", "board");
    // An interpreter that takes its time, as on a slow disk: the keys land while it works.
    folder.program("slowshell", "sleep 0.4\nexec " + testing::interpreter_program() + " \"$@\"\n");
  }
  testing::TempFolder folder{"mapbrowser-folderkeys"};
};

TEST_F(KeysDuringFolderWorkTest, TypedStopAndBreakKeysNeitherStopNorEndTheBrowser) {
  for (const char* key : {"\x1a", "\x03", "\x1c"}) {
    SCOPED_TRACE("key " + std::to_string(static_cast<int>(key[0])));
    fs::remove(folder / "status");
    PtyOptions o;
    o.program = "bash";
    o.arguments = {"--norc", "--noprofile", "--noediting", "-i"};
    o.environment = {{"PS1", "shell>"}, {"COMSPEC", (folder / "slowshell").string()}};
    o.workingDirectory = folder.string();
    PtySession session(o);
    ASSERT_TRUE(session.wait_for_text("shell>"));
    session.send(testing::browser_program() + "; echo $? > status\r");
    ASSERT_TRUE(session.wait_for_text("Searching for map files"));
    session.send(key);
    ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
    session.wait_idle();
    session.send("\x1b");
    ASSERT_TRUE(session.wait_for_text("mapbrowser.example.org"));
    session.send(key);  // during the clean-up at the end
    // The shell writes it once the browser has ended.
    EXPECT_EQ(folder.wait_for_line("status", 8s), "0\n") << session.screen_text();
    EXPECT_EQ(folder.read("newboard.map"), "board");
    EXPECT_FALSE(fs::exists(folder / "newboard.qzv"));
    EXPECT_FALSE(fs::exists(folder / "dirlist.qzv"));
  }
}

}  // namespace
}  // namespace mapbrowser

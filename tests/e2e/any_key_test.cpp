// Any key is any key: keys that the PC keyboard gives no code for (Alt-Space, Ctrl-Up, a letter
// that code page 437 lacks) close the help panel and answer both prompts for a key, and do
// nothing at all on the page. The built program in a pseudo-terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using testing::PtyOptions;
using testing::PtySession;
using namespace std::chrono_literals;
using namespace testing::terminal_keys;
namespace fs = std::filesystem;

struct KeyWithoutCode {
  const char* name;
  std::string bytes;
};
const KeyWithoutCode keys_without_code[] = {
    {"Alt-Space", "\x1b "},
    {"Ctrl-Up", "\x1b[1;5A"},
    {"a Cyrillic letter", "\xd0\xb6"},
};

class AnyKeyTest : public ::testing::Test {
 protected:
  AnyKeyTest() {
    folder.write("e1l1.map", std::string(3000, 'x'));
    // 40 MB: its size in kilobytes overflows as soon as the highlight reaches it.
    folder.write("z.map");
    fs::resize_file(folder / "z.map", 40u << 20);
  }
  PtyOptions options() {
    PtyOptions o = testing::browser_in(folder.path());
    o.unset = {"COMSPEC"};
    return o;
  }
  static bool shows_page(const PtySession& s) {
    return s.row_text(24).starts_with("  Press [F1] for Help");
  }

  testing::TempFolder folder{"mapbrowser-any-key"};
};

TEST_F(AnyKeyTest, OnThePageTheyDoNothingAndTheHelpPanelClosesOnEach) {
  PtySession session(options());
  ASSERT_TRUE(session.wait_until(shows_page)) << session.screen_text();
  session.wait_idle();
  const std::string page = session.screen_snapshot();
  for (const KeyWithoutCode& key : keys_without_code) {
    SCOPED_TRACE(key.name);
    session.send(key.bytes);
    session.read_for(200ms);
    EXPECT_FALSE(session.exited());
    EXPECT_EQ(session.screen_snapshot(), page);

    session.send(f1);
    ASSERT_TRUE(session.wait_for_text("any key to continue...")) << session.screen_text();
    session.wait_idle();
    session.send(key.bytes);
    ASSERT_TRUE(session.wait_until([&](const PtySession& s) {
      return s.screen_snapshot() == page;
    })) << session.screen_text();
  }
  session.send(esc);
  ASSERT_NE(session.wait_exit(), -1);
  EXPECT_EQ(session.exit_code(), 0);
}

// "Press any key to continue..." after a game that could not be started, and "Hit any key to
// return to system" under the report of the map whose size overflows.
TEST_F(AnyKeyTest, EachAnswersBothPrompts) {
  for (const KeyWithoutCode& key : keys_without_code) {
    SCOPED_TRACE(key.name);
    PtySession session(options());
    ASSERT_TRUE(session.wait_until(shows_page)) << session.screen_text();
    session.send("p");
    ASSERT_TRUE(session.wait_for_text("Press any key to continue...")) << session.screen_text();
    // Keys typed in the first moments of a prompt are dropped: wait past them, for its key wait.
    ASSERT_TRUE(session.wait_for_input_wait());
    session.send(key.bytes);
    ASSERT_TRUE(session.wait_until(shows_page)) << session.screen_text();

    session.send(right);
    ASSERT_TRUE(session.wait_for_text("Hit any key to return to system")) << session.screen_text();
    ASSERT_TRUE(session.wait_for_input_wait());
    session.send(key.bytes);
    ASSERT_NE(session.wait_exit(), -1) << session.screen_text();
    EXPECT_EQ(session.exit_code(), 6);
    EXPECT_FALSE(fs::exists(folder / "dirlist.qzv"));
  }
}

}  // namespace
}  // namespace mapbrowser

// The notes file of the built browser in a pseudo-terminal, with a state folder of the test's
// own: --no-state keeps nothing however much changes, and a browser killed the moment it begins
// to write its notes leaves the old file whole, which the next run starts from.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/temp_folder.h"
#include "system/folder_notes_format.h"

namespace mapbrowser {
namespace {

using testing::PtyOptions;
using testing::PtySession;
using namespace testing::terminal_keys;
namespace fs = std::filesystem;

class KeptNotes : public ::testing::Test {
 protected:
  KeptNotes() {
    folder.write("e1l1.map", "x");
    folder.write("e1l2.map", "x");
  }
  PtyOptions options(std::vector<std::string> arguments = {}) {
    PtyOptions o = testing::browser_in(folder.path(), std::move(arguments));
    o.unset = {"COMSPEC", "MAPBROWSER_NO_STATE"};
    o.environment = {{"XDG_STATE_HOME", state.string()}};
    return o;
  }
  static void started(PtySession& session) {
    ASSERT_TRUE(session.wait_for_text("Maps found: 2")) << session.screen_text();
    ASSERT_TRUE(session.wait_for_input_wait());
  }
  static void quit(PtySession& session) {
    session.send(esc);
    EXPECT_NE(session.wait_exit(), -1) << session.screen_text();
    EXPECT_EQ(session.exit_code(), 0);
  }
  // The one notes file of the state folder, read.
  std::optional<NotesFile> notes() const {
    for (const auto& entry : fs::directory_iterator(state / "mapbrowser")) {
      if (entry.path().extension() == ".notes") {
        return parse_notes_file(testing::read_file(entry.path()));
      }
    }
    return std::nullopt;
  }

  testing::TempFolder folder{"mapbrowser-kept"};
  testing::TempFolder state{"mapbrowser-kept-state"};
};

TEST_F(KeptNotes, NoStateKeepsNothingHoweverMuchChanges) {
  PtySession session(options({"--no-state"}));
  ASSERT_NO_FATAL_FAILURE(started(session));
  // A favourite, another order and another highlight: each would be written.
  session.send("f");
  session.send("s");
  session.send(right);
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return s.row_text(24).find("e1l2.map") != std::string::npos;
  })) << session.screen_text();
  quit(session);
  EXPECT_TRUE(fs::is_empty(state.path())) << testing::folder_state(state.path());
}

TEST_F(KeptNotes, ABrowserKilledAsItWritesLeavesTheOldNotesWhole) {
  {
    PtySession first(options());
    ASSERT_NO_FATAL_FAILURE(started(first));
    first.send(right);
    ASSERT_TRUE(first.wait_until(
        [](const PtySession& s) { return s.row_text(24).find("e1l2.map") != std::string::npos; }));
    quit(first);
  }
  const std::optional<NotesFile> old = notes();
  ASSERT_TRUE(old);
  ASSERT_EQ(old->notes.lastHighlighted, "e1l2.map");

  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, (state / "mapbrowser").c_str(), IN_CREATE), 0);
  {
    PtySession second(options());
    ASSERT_NO_FATAL_FAILURE(started(second));
    // F makes the browser write its notes: it is killed as its new file appears.
    second.send("f");
    pollfd created{watch, POLLIN, 0};
    ASSERT_EQ(::poll(&created, 1, 5000), 1) << second.screen_text();
    ::kill(second.pid(), SIGKILL);
    second.wait_exit();
  }
  ::close(watch);
  const std::optional<NotesFile> after = notes();
  ASSERT_TRUE(after) << testing::folder_state(state / "mapbrowser");
  EXPECT_EQ(after->notes.lastHighlighted, "e1l2.map");

  PtySession third(options());
  ASSERT_NO_FATAL_FAILURE(started(third));
  EXPECT_NE(third.row_text(24).find("e1l2.map"), std::string::npos) << third.screen_text();
  quit(third);
}

}  // namespace
}  // namespace mapbrowser

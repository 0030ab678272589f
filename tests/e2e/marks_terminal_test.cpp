// The player's marks and order as a terminal shows them: the built browser in a pseudo-terminal
// with a state folder of the test's own, run after run in one map folder: a game that came back
// marks its map for the next run, which starts on it; F, S, H and R across pages, and the order,
// choice and highlight back at the next start.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using testing::PtyOptions;
using testing::PtySession;
using namespace testing::terminal_keys;
namespace fs = std::filesystem;

constexpr int highlight_background = 4;  // red, as the PC numbers colours

// The slot's first cell, and the cell after its name, of slot `index` on the page.
int slot_row(int index) {
  return 2 + index / 5;
}
int slot_column(int index) {
  return 1 + 16 * (index % 5);
}

class MarksTerminal : public ::testing::Test {
 protected:
  PtyOptions options() {
    PtyOptions o = testing::browser_in(folder.path());
    o.unset = {"COMSPEC"};
    o.environment = {{"XDG_STATE_HOME", state.string()}};
    return o;
  }
  // The slot the highlight is on, on the page shown; -1 for none.
  static int highlighted_slot(const PtySession& session) {
    for (int index = 0; index < 105; ++index) {
      if (session.cell(slot_row(index), slot_column(index)).background == highlight_background) {
        return index;
      }
    }
    return -1;
  }
  static std::string slot_name(const PtySession& session, int index) {
    return session.row_text(slot_row(index)).substr(static_cast<std::size_t>(16 * (index % 5)), 12);
  }
  static std::string mark_of(const PtySession& session, int index) {
    return session.cell(slot_row(index), slot_column(index) + 12).text;
  }
  // Esc, and the run's end.
  static void quit(PtySession& session) {
    session.send(esc);
    EXPECT_NE(session.wait_exit(), -1) << session.screen_text();
  }

  testing::TempFolder folder{"mapbrowser-marks"};
  testing::TempFolder state{"mapbrowser-marks-state"};
};

TEST_F(MarksTerminal, AGameThatCameBackIsMarkedAtTheNextStartWhichStartsOnIt) {
  for (const char* name : {"e1l1.map", "e1l2.map", "e1l3.map"}) folder.write(name, "x");
  folder.program("sw", "echo \"$*\" >> calls.log\n");
  {
    PtySession first(options());
    ASSERT_TRUE(first.wait_for_text("Maps found: 3")) << first.screen_text();
    first.send(right);
    first.send("p");
    ASSERT_TRUE(
        first.wait_until([&](const PtySession&) { return fs::exists(folder / "calls.log"); }));
    ASSERT_TRUE(first.wait_until([](const PtySession& s) {
      return s.row_text(1).find("mapbrowser --") != std::string::npos && highlighted_slot(s) == 1;
    })) << first.screen_text();
    // A folder's first run shows its screens as ever.
    EXPECT_EQ(mark_of(first, 1), " ");
    quit(first);
  }
  EXPECT_EQ(folder.read("calls.log"), "-map e1l2.map\n");
  PtySession next(options());
  ASSERT_TRUE(next.wait_for_text("Maps found: 3")) << next.screen_text();
  ASSERT_TRUE(next.wait_until([](const PtySession& s) { return highlighted_slot(s) == 1; }))
      << next.screen_text();
  EXPECT_EQ(slot_name(next, 1), "E1L2.MAP    ");
  EXPECT_EQ(mark_of(next, 1), "\u221a");
  EXPECT_EQ(mark_of(next, 0), " ");
  EXPECT_NE(next.row_text(24).find("1 play, last "), std::string::npos) << next.row_text(24);
  // The mark keeps the highlight's colours.
  EXPECT_EQ(next.cell(slot_row(1), slot_column(1) + 12).background, highlight_background);
  quit(next);
}

TEST_F(MarksTerminal, TheKeysAcrossPagesAndBackAtTheNextStart) {
  // 150 maps, each larger than the one before: by size the last comes first.
  for (int number = 0; number < 150; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "m%04d.map", number);
    folder.write(name, std::string(static_cast<std::size_t>(number + 1), 'x'));
  }
  {
    PtySession session(options());
    ASSERT_TRUE(session.wait_for_text("Maps found: 150")) << session.screen_text();
    // Page 2's first map, M0105.MAP, is the 45th by size: page 1, slot 44.
    session.send(page_down);
    session.send("s");
    session.send("s");
    ASSERT_TRUE(session.wait_until([](const PtySession& s) {
      return s.row_text(1).starts_with(" Order: largest first") && highlighted_slot(s) == 44;
    })) << session.screen_text();
    EXPECT_TRUE(session.row_text(23).starts_with("  Page: 1 / 2 ")) << session.row_text(23);
    EXPECT_EQ(slot_name(session, 44), "M0105.MAP   ");
    EXPECT_EQ(slot_name(session, 0), "M0149.MAP   ");
    // F: its heart; H: the favourites alone, then all again with the highlight on it.
    session.send("f");
    ASSERT_TRUE(session.wait_until([](const PtySession& s) { return mark_of(s, 44) == "\u2665"; }))
        << session.screen_text();
    session.send("h");
    session.send("h");
    ASSERT_TRUE(session.wait_until([](const PtySession& s) {
      return s.row_text(1).ends_with("Shown: favourites ") &&
             s.row_text(23).find("Maps found: 150 (1 shown)") != std::string::npos &&
             highlighted_slot(s) == 0;
    })) << session.screen_text();
    EXPECT_EQ(slot_name(session, 0), "M0105.MAP   ");
    EXPECT_EQ(slot_name(session, 1), "            ");
    session.send("h");
    ASSERT_TRUE(session.wait_until([](const PtySession& s) {
      return s.row_text(1).find("Shown:") == std::string::npos && highlighted_slot(s) == 44;
    })) << session.screen_text();
    // R: a map never played, the favourite one among them; it starts nothing.
    session.send("r");
    // Another map: another slot, or the same slot of the other page.
    ASSERT_TRUE(session.wait_until([](const PtySession& s) {
      return highlighted_slot(s) != 44 || !s.row_text(23).starts_with("  Page: 1 / 2 ");
    })) << session.screen_text();
    // Back to the favourite, the highlight at the end.
    session.send("/");
    session.send("m0105");
    session.send(enter);
    ASSERT_TRUE(session.wait_until([](const PtySession& s) {
      return highlighted_slot(s) == 44 && s.row_text(23).starts_with("  Page: 1 / 2 ");
    })) << session.screen_text();
    quit(session);
  }
  EXPECT_FALSE(fs::exists(folder / "calls.log"));
  PtySession next(options());
  ASSERT_TRUE(next.wait_for_text("Maps found: 150")) << next.screen_text();
  ASSERT_TRUE(next.wait_until([](const PtySession& s) {
    return s.row_text(1).starts_with(" Order: largest first") && highlighted_slot(s) == 44;
  })) << next.screen_text();
  EXPECT_EQ(slot_name(next, 44), "M0105.MAP   ");
  EXPECT_EQ(mark_of(next, 44), "\u2665");
  quit(next);
}

TEST_F(MarksTerminal, EveryEndOfARunKeepsWhereItEnded) {
  for (const char* name : {"e1l1.map", "e1l2.map", "e1l3.map", "e1l4.map"}) folder.write(name, "x");
  struct Case {
    const char* what;
    std::function<void(PtySession&)> end;
    int slot;
  };
  const Case cases[] = {
      {"Esc", [](PtySession& s) { s.send(esc); }, 1},
      {"SIGTERM", [](PtySession& s) { ::kill(s.pid(), SIGTERM); }, 2},
      {"SIGINT", [](PtySession& s) { ::kill(s.pid(), SIGINT); }, 3},
      {"a hang-up", [](PtySession& s) { s.hang_up(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      PtySession session(options());
      ASSERT_TRUE(session.wait_for_text("Maps found: 4")) << session.screen_text();
      ASSERT_TRUE(session.wait_until([](const PtySession& s) { return highlighted_slot(s) >= 0; }));
      const int from = highlighted_slot(session);
      for (int step = from; step != c.slot; step = (step + 1) % 4) {
        session.send(step == 3 ? std::string(left) + left + left : right);
      }
      ASSERT_TRUE(session.wait_until([&](const PtySession& s) {
        return highlighted_slot(s) == c.slot;
      })) << session.screen_text();
      ASSERT_TRUE(session.wait_for_input_wait());
      c.end(session);
      EXPECT_NE(session.wait_exit(), -1) << session.screen_text();
    }
    PtySession next(options());
    ASSERT_TRUE(next.wait_for_text("Maps found: 4")) << next.screen_text();
    EXPECT_TRUE(next.wait_until([&](const PtySession& s) { return highlighted_slot(s) == c.slot; }))
        << next.screen_text();
    quit(next);
  }
}

TEST_F(MarksTerminal, Row24SaysOnceWhatBecameOfTheNotesAndTheRunGoesOn) {
  folder.write("e1l1.map", "x");
  folder.write("e1l2.map", "x");
  // A first run leaves the folder's notes, which are then damaged.
  {
    PtySession first(options());
    ASSERT_TRUE(first.wait_for_text("Maps found: 2")) << first.screen_text();
    first.send(right);
    ASSERT_TRUE(first.wait_until([](const PtySession& s) { return highlighted_slot(s) == 1; }));
    quit(first);
  }
  ASSERT_EQ(std::distance(fs::directory_iterator(state / "mapbrowser"), fs::directory_iterator()),
            1);
  const fs::path notesFile = fs::directory_iterator(state / "mapbrowser")->path();
  const fs::path stateFile = folder / ".not-a-folder";
  folder.write(".not-a-folder", "");
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string note;
  };
  const Case cases[] = {
      {"damaged",
       {{"XDG_STATE_HOME", state.string()}},
       "The notes were damaged: set aside, started afresh"},
      {"no state folder can be made",
       {{"XDG_STATE_HOME", stateFile.string()}},
       "No notes can be kept: this run is not remembered"},
      {"none kept", {{"MAPBROWSER_NO_STATE", "1"}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(notesFile, std::ios::binary) << "not the browser's notes\n";
    PtyOptions o = options();
    o.environment = c.environment;
    PtySession session(o);
    ASSERT_TRUE(session.wait_for_text("Maps found: 2")) << session.screen_text();
    ASSERT_TRUE(session.wait_for_input_wait());
    // A first run's start, whatever became of the notes.
    EXPECT_EQ(highlighted_slot(session), 0);
    if (c.note.empty()) {
      EXPECT_TRUE(session.row_text(24).ends_with("  e1l1.map" + std::string(21, ' ') +
                                                 "not a map of version 7 or 8 "))
          << session.row_text(24);
    } else {
      EXPECT_EQ(session.row_text(24).substr(21, 2 + c.note.size()), "  " + c.note);
    }
    session.send(right);
    ASSERT_TRUE(session.wait_until([](const PtySession& s) {
      return highlighted_slot(s) == 1 && s.row_text(24).find("e1l2.map") != std::string::npos;
    })) << session.screen_text();
    session.send(left);
    ASSERT_TRUE(session.wait_until([](const PtySession& s) {
      return highlighted_slot(s) == 0 && s.row_text(24).find("e1l1.map") != std::string::npos;
    })) << session.screen_text();
    quit(session);
  }
  // What was damaged is set aside beside the new notes, never removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(state / "mapbrowser"), fs::directory_iterator()),
            2);
}

}  // namespace
}  // namespace mapbrowser

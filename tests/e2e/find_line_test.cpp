// The find line as a terminal shows it: `/` and a part of a name move the highlight across
// pages to a map by its 8.3 name or by the real name behind its alias; Backspace, Down and Up,
// Enter and Esc; and the command keys typed there as letters of a name, the map view's too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/map_file.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using testing::map_file;
using testing::PtyOptions;
using testing::PtySession;
using namespace testing::terminal_keys;
namespace fs = std::filesystem;

const std::string backspace = "\x7f";

std::string trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Cells, not bytes: a UTF-8 sequence is one character.
std::size_t cells(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Row 24 with the find line open: what was typed, and the name of the map it found or the note
// that none matches.
std::string find_line(const std::string& typed, const std::string& found) {
  return "  Find: " + typed + (found.empty() ? "" : "  " + found);
}
std::string find_line_without_match(const std::string& typed) {
  const std::string line = "  Find: " + typed;
  return line + std::string(65 - cells(line), ' ') + "no map matches";
}

// Keys sent and row 24 as they leave it: the find line whole, or the start of another row.
struct RowStep {
  const char* what;
  std::string keys;
  std::string row24;
};

void send_steps(PtySession& session, std::span<const RowStep> steps) {
  for (const RowStep& step : steps) {
    SCOPED_TRACE(step.what);
    session.send(step.keys);
    ASSERT_TRUE(session.wait_until([&](const PtySession& s) {
      const std::string row24 = trimmed(s.row_text(24));
      return step.row24.starts_with("  Find") ? row24 == trimmed(step.row24)
                                              : row24.starts_with(step.row24);
    })) << session.screen_text();
  }
}

TEST(FindLine, FindsAcrossPagesByEitherNameAndPutsTheHighlightBack) {
  testing::TempFolder folder{"mapbrowser-find"};
  // M000.MAP to M109.MAP are maps 0 to 109; page 2 begins with M105.MAP and ends with
  // N_DOOR.MAP (110), ZEBRA.MAP (111) and the alias of the long name (112).
  for (int i = 0; i < 110; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "m%03d.map", i);
    folder.write(name, map_file({7, 1, 4, 0}));
  }
  for (const char* name : {"n_door.map", "zebra.map", "zz_castle_of_doom_final.map"}) {
    folder.write(name, map_file({7, 1, 4, 0}));
  }
  // Started by P, M or E, the game or the editor would leave its mark.
  for (const char* program : {"sw", "BUILD"}) {
    folder.program(program, "echo \"$(basename \"$0\") $*\" >> calls.log\n");
  }
  folder.write("swcheck.bat", "@echo off\r\n");
  PtyOptions options = testing::browser_in(folder.path());
  options.unset = {"COMSPEC"};
  options.environment = {{"LC_ALL", "C.UTF-8"}};
  PtySession session(options);
  ASSERT_TRUE(session.wait_for_text("Maps found: 113")) << session.screen_text();

  struct Step {
    const char* what;
    std::string keys;
    int page;
    int slot;  // on that page, from 0
    std::string row24;
  };
  const Step steps[] = {
      {"by 8.3 name on the next page", "/d", 2, 5, find_line("d", "n_door.map")},
      {"by the real name behind an alias, case ignored", "OOM", 2, 7,
       find_line("dOOM", "zz_castle_of_doom_final.map")},
      {"Backspace: again from where the find began", backspace, 2, 5,
       find_line("dOO", "n_door.map")},
      {"back to nothing typed", backspace + backspace + backspace, 1, 0, find_line("", "")},
      {"two matches", "_", 2, 5, find_line("_", "n_door.map")},
      {"Down to the next", down, 2, 7, find_line("_", "zz_castle_of_doom_final.map")},
      {"Down round the end", down, 2, 5, find_line("_", "n_door.map")},
      {"Up round the start", up, 2, 7, find_line("_", "zz_castle_of_doom_final.map")},
      {"Up", up, 2, 5, find_line("_", "n_door.map")},
      {"no match: the highlight stays", "q", 2, 5, find_line_without_match("_q")},
      {"Enter keeps", enter, 2, 5, "  Press [F1] for Help  n_door.map"},
      {"another find", "/zeb", 2, 6, find_line("zeb", "zebra.map")},
      {"Esc puts the highlight back", esc, 2, 5, "  Press [F1] for Help  n_door.map"},
      {"a find on the first page", "/m01", 1, 10, find_line("m01", "m010.map")},
      {"Esc turns the page back", esc, 2, 5, "  Press [F1] for Help  n_door.map"},
      {"P, M, E, V, F1 and F3 are no commands", "/MAP" + f1 + f3 + "EV", 2, 5,
       find_line_without_match("MAPEV")},
      {"Backspace finds the highlighted map", backspace + backspace, 2, 5,
       find_line("MAP", "n_door.map")},
      {"a control byte shows as ?", "\x01", 2, 5, find_line_without_match("MAP?")},
      {"a letter beyond ASCII as itself", "\xc3\xa9", 2, 5,
       find_line_without_match("MAP?\xc3\xa9")},
  };
  // Each step's screen differs from the one before, so that it shows once its keys are read.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    session.send(step.keys);
    const std::string page = "  Page: " + std::to_string(step.page) + " / 2";
    const int row = 2 + step.slot / 5;
    const int column = 1 + 16 * (step.slot % 5);
    // The find line is the whole row; after it, the help hint and the map's details.
    const bool lineOpen = step.row24.starts_with("  Find");
    ASSERT_TRUE(session.wait_until([&](const PtySession& s) {
      const std::string row24 = trimmed(s.row_text(24));
      return s.row_text(23).starts_with(page) && s.cell(row, column).background == 4 &&
             (lineOpen ? row24 == trimmed(step.row24) : row24.starts_with(step.row24));
    })) << session.screen_text();
  }
  // The cursor stands after what was typed, in the status row's colours.
  EXPECT_TRUE(session.cursor_visible());
  EXPECT_EQ(session.cursor_row(), 24);
  EXPECT_EQ(session.cursor_column(), 14);
  EXPECT_EQ(session.cell(24, 3).background, 1);
  EXPECT_EQ(session.cell(24, 9).background, 1);
  EXPECT_EQ(session.cell(24, 70).background, 1);
  session.send(esc);
  ASSERT_TRUE(session.wait_for_text("Press [F1] for Help"));
  EXPECT_FALSE(session.cursor_visible());
  session.send(esc);
  EXPECT_EQ(session.wait_exit(), 0);
  EXPECT_FALSE(fs::exists(folder.path() / "calls.log"));
}

// Letters the screen's set has no glyph for are typed all the same: each shows as "?" and is
// matched as typed, in either case; beside the typed text, the name of the map found, cut to
// the row.
TEST(FindLine, TakesEveryLetterAndShowsTheNameFound) {
  testing::TempFolder folder{"mapbrowser-find-letters"};
  const std::string town =
      "\xd0\xbd\xd0\xbe\xd1\x87\xd0\xbd\xd0\xbe\xd0\xb9_"
      "\xd0\xb3\xd0\xbe\xd1\x80\xd0\xbe\xd0\xb4.map";  // ночной_город
  const std::string longName =
      "a_very_long_name_of_a_map_that_does_not_fit_beside_what_was_typed.map";
  for (const std::string& name :
       {town, std::string("caf\xc3\xa9.map"), std::string("E1L1.MAP"), longName}) {
    folder.write(name, map_file({7, 1, 4, 0}));
  }
  PtyOptions options = testing::browser_in(folder.path());
  options.unset = {"COMSPEC"};
  options.environment = {{"LC_ALL", "C.UTF-8"}};
  PtySession session(options);
  ASSERT_TRUE(session.wait_for_text("Maps found: 4")) << session.screen_text();

  const std::string shownTown = "??????_?????.map";
  const std::string capitalTown = "\xd0\x93\xd0\x9e\xd0\xa0\xd0\x9e\xd0\x94";  // ГОРОД
  const RowStep steps[] = {
      {"Cyrillic capitals find the name in small letters", "/" + capitalTown,
       find_line("?????", shownTown)},
      {"Enter keeps the map found", enter, "  Press [F1] for Help  " + shownTown},
      {"a letter no name holds", "/\xd0\x96", find_line_without_match("?")},
      {"Backspace takes it back", backspace, find_line("", "")},
      {"a capital of the PC set finds its small letter", "\xc3\x89",
       find_line("\xc3\x89", "caf\xc3\xa9.map")},
      {"a map under its own 8.3 name", backspace + "e1l", find_line("e1l", "E1L1.MAP")},
      {"a long name cut to the row", backspace + backspace + backspace + "fit",
       find_line("fit", longName.substr(0, 63) + "...")},
  };
  ASSERT_NO_FATAL_FAILURE(send_steps(session, steps));
  // The name in its own colour, the cursor after what was typed.
  EXPECT_EQ(session.cell(24, 14).foreground, 11);
  EXPECT_EQ(session.cell(24, 9).foreground, 7);
  EXPECT_EQ(session.cursor_column(), 12);
  session.send(esc);
  ASSERT_TRUE(session.wait_for_text("Press [F1] for Help"));
  session.send(esc);
  EXPECT_EQ(session.wait_exit(), 0);
}

// The title and author in the text beside a map are found as its names are; found by them
// alone, the line shows them in place of the name, and the name when that holds the text too.
TEST(FindLine, FindsByTheTitleAndAuthorOfTheMapsText) {
  testing::TempFolder folder{"mapbrowser-find-titles"};
  for (const char* name : {"e1l1.map", "e1l2.map", "keep.map"}) {
    folder.write(name, map_file({7, 1, 4, 0}));
  }
  folder.write("E1L2.TXT", "Title: The Dark Keep\r\nAuthor: Jo Smith\r\n");
  folder.write("keep.txt", "A map without a title line.\n");
  PtyOptions options = testing::browser_in(folder.path());
  options.unset = {"COMSPEC"};
  options.environment = {{"LC_ALL", "C.UTF-8"}};
  PtySession session(options);
  ASSERT_TRUE(session.wait_for_text("Maps found: 3")) << session.screen_text();
  const RowStep steps[] = {
      {"by the author", "/smith", find_line("smith", "The Dark Keep by Jo Smith")},
      {"not across the title's end",
       backspace + backspace + backspace + backspace + backspace + "keepjo",
       find_line_without_match("keepjo")},
      {"by the title and, first from the start, by a name", backspace + backspace,
       find_line("keep", "The Dark Keep by Jo Smith")},
      {"Down to the map whose name holds it", down, find_line("keep", "keep.map")},
      {"Enter: row 24 shows the title", up + enter,
       "  Press [F1] for Help  The Dark Keep by Jo Smith"},
  };
  ASSERT_NO_FATAL_FAILURE(send_steps(session, steps));
  session.send(esc);
  EXPECT_EQ(session.wait_exit(), 0);
}

// Over the map view `/` opens the find line on the page: what is typed is a name, never the
// view's keys (the m of "doom" would start the game without monsters).
TEST(FindLine, OpensOnThePageFromTheMapView) {
  testing::TempFolder folder{"mapbrowser-find-from-view"};
  for (const char* name : {"alpha.map", "doom.map"}) folder.write(name, map_file({7, 1, 4, 0}));
  folder.program("sw", "echo \"$(basename \"$0\") $*\" >> calls.log\n");
  PtyOptions options = testing::browser_in(folder.path());
  options.unset = {"COMSPEC"};
  PtySession session(options);
  ASSERT_TRUE(session.wait_for_text("Maps found: 2")) << session.screen_text();
  session.send("v");
  ASSERT_TRUE(session.wait_for_text("[F3] back")) << session.screen_text();
  session.send("/doom");
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return trimmed(s.row_text(24)) == find_line("doom", "doom.map") &&
           s.row_text(2).starts_with("ALPHA.MAP       DOOM.MAP");
  })) << session.screen_text();
  session.send(enter);
  ASSERT_TRUE(session.wait_for_text("Press [F1] for Help  doom.map")) << session.screen_text();
  EXPECT_FALSE(fs::exists(folder.path() / "calls.log"));
  session.send(esc);
  EXPECT_EQ(session.wait_exit(), 0);
}

}  // namespace
}  // namespace mapbrowser

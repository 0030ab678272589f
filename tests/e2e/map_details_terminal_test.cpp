// The map details on row 24 as a terminal shows them: the built browser in a pseudo-terminal
// over real map files, long and case-twin names among them, and names that carry bytes a
// terminal would take as commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/map_file.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using testing::map_file;
using testing::PtyCell;
using testing::PtyOptions;
using testing::PtySession;
using namespace testing::terminal_keys;
namespace fs = std::filesystem;

const std::string hint = "  Press [F1] for Help";

// Row 24 from column 22: the name from column 24, the contents up to column 79. The name takes
// `cells` cells (its bytes, unless it is UTF-8 beyond ASCII).
std::string details(const std::string& name, const std::string& contents,
                    std::size_t cells = std::string::npos) {
  if (cells == std::string::npos) cells = name.size();
  return "  " + name + std::string(59 - 3 - cells - contents.size(), ' ') + contents + " ";
}

class MapDetailsTerminal : public ::testing::Test {
 protected:
  PtyOptions options() {
    PtyOptions o = testing::browser_in(folder.path());
    o.unset = {"COMSPEC"};
    return o;
  }
  // Row 24 right of the help hint, once it reads `details`.
  static bool shows(PtySession& session, const std::string& details) {
    return session.wait_until(
        [&](const PtySession& s) { return s.row_text(24) == hint + details; });
  }

  testing::TempFolder folder{"mapbrowser-details"};
};

TEST_F(MapDetailsTerminal, AliasedCaseTwinPlainAndBrokenMaps) {
  folder.write("castle_of_doom_final.map", map_file({7, 214, 1380, 402}));
  folder.write("E1L1.MAP", map_file({8, 3, 12, 1}));
  folder.write("e1l2.map", map_file({7, 1024, 8192, 4096}));
  folder.write("broken.map", map_file({7, 40, 200, 10}).substr(0, 3000));
  folder.write("TWIN.MAP", map_file({7, 1, 4, 0}));
  folder.write("twin.map", map_file({9, 1, 4, 0}));
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 6")) << session.screen_text();
  EXPECT_EQ(session.row_text(2),
            "BROKEN.MAP      CAST~GFD.MAP    E1L1.MAP        E1L2.MAP        TWIN.MAP        ");
  struct Step {
    const char* what;
    std::string details;
  };
  const Step steps[] = {
      {"cut in its walls", details("broken.map", "not a map of version 7 or 8")},
      {"an alias", details("castle_of_doom...", "214 sectors  1,380 walls  402 sprites")},
      {"its own 8.3 name", details("", "3 sectors  12 walls  1 sprite")},
      {"in other case", details("e1l2.map", "1,024 sectors  8,192 walls  4,096 sprites")},
      {"the twin with the plain name", details("", "1 sector  4 walls  0 sprites")},
      {"the twin with an alias", details("twin.map", "not a map of version 7 or 8")},
      {"an empty slot", std::string(59, ' ')},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(shows(session, step.details)) << session.row_text(24);
    const std::size_t first = step.details.find_first_not_of(' ');
    for (int column = 22; column <= 80; ++column) {
      const PtyCell cell = session.cell(24, column);
      EXPECT_EQ(cell.background, 1) << column;
      if (first != std::string::npos && column == 22 + static_cast<int>(first)) {
        EXPECT_EQ(cell.foreground, 7) << column;
      }
    }
    session.send(right);
  }
  // The help panel keeps row 24 to itself.
  session.send(f1);
  ASSERT_TRUE(session.wait_for_text("any key to continue..."));
  session.wait_idle();
  EXPECT_EQ(session.row_text(24), "  Press any key to continue..." + std::string(50, ' '));
  session.send("\x1b");
  session.send("\x1b");
  EXPECT_NE(session.wait_exit(), -1);
}

// A real name's characters that the PC set has show as their glyphs, drawn as the terminal's
// character set allows (as the letter without its accent in plain ASCII); "?" for the rest.
TEST_F(MapDetailsTerminal, AccentedNamesShowTheirGlyphs) {
  struct Case {
    std::string name;
    const char* locale;
    std::string shown;
    std::size_t cells;
  };
  const Case cases[] = {
      {"caf\xc3\xa9.map", "C.UTF-8", "caf\xc3\xa9.map", 8},
      {"\xc3\x85ngstr\xc3\xb6m_\xc2\xbd.map", "C.UTF-8", "\xc3\x85ngstr\xc3\xb6m_\xc2\xbd.map", 14},
      {"\xe2\x99\xa5_\xe2\x82\xac.map", "C.UTF-8", "\xe2\x99\xa5_?.map", 7},
      {"caf\xc3\xa9.map", "C", "cafe.map", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    testing::TempFolder maps{"mapbrowser-details"};
    maps.write(c.name, map_file({7, 2, 8, 3}));
    PtyOptions o = testing::browser_in(maps.path());
    o.unset = {"COMSPEC"};
    o.environment = {{"LC_ALL", c.locale}};
    PtySession session(o);
    ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
    ASSERT_TRUE(shows(session, details(c.shown, "2 sectors  8 walls  3 sprites", c.cells)))
        << session.row_text(24);
    session.send("\x1b");
    EXPECT_NE(session.wait_exit(), -1);
  }
}

// A name's control bytes, and characters the screen has no glyph for, show as "?": nothing of
// the name reaches the terminal as it is.
TEST_F(MapDetailsTerminal, NamesThatCarryTerminalCommands) {
  const std::string name = "ch\xc3\xa2teau\x1b]0;owned\x07\x1b[5m.map";
  folder.write(name, map_file({7, 2, 8, 3}));
  PtySession session(options());
  ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
  ASSERT_TRUE(shows(
      session, details("ch\xc3\xa2teau?]0;owned??[5m.map", "2 sectors  8 walls  3 sprites", 25)))
      << session.row_text(24);
  EXPECT_EQ(session.output().find("owned\x07"), std::string::npos);
  EXPECT_FALSE(session.cell(24, 30).blink);
  session.send("\x1b");
  EXPECT_NE(session.wait_exit(), -1);
}

}  // namespace
}  // namespace mapbrowser

// The Windows build's mapbrowser.exe under wine, in a pseudo-terminal read through libvterm:
// wine's console draws the browser's screen buffer in the terminal and turns the terminal's
// key sequences into console key events. The first page, moves, F1, a launch of a stand-in
// game, the find line, and Esc with the folder put back, as on Linux.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "pty_driver/pty_session.h"
#include "support/map_file.h"

namespace mapbrowser {
namespace {

using testing::PtyOptions;
using testing::PtySession;
namespace fs = std::filesystem;

const fs::path windows_build = WINDOWS_BUILD_DIR;
constexpr int highlight_background = 4;  // attribute 79: white on red

class BrowserUnderWine : public ::testing::Test {
 protected:
  BrowserUnderWine() {
    std::string pattern = (fs::temp_directory_path() / "mapbrowser-wine-XXXXXX").string();
    top = ::mkdtemp(pattern.data());
    folder = top / "maps";
    programs = top / "programs";
    fs::create_directories(folder);
    fs::create_directories(programs);
  }
  ~BrowserUnderWine() override { fs::remove_all(top); }

  void write(const std::string& name, const std::string& content = "") {
    std::ofstream(folder / name, std::ios::binary) << content;
  }
  std::string read(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The browser as it is shipped, with mapshell.exe beside it once that is built for Windows;
  // until then the commands run in the system's interpreter, wine's cmd.exe, named by
  // MAPBROWSER_COMSPEC, which does the same work on 8.3 names.
  bool own_interpreter() const { return fs::exists(windows_build / "mapshell.exe"); }
  PtyOptions options() {
    fs::copy_file(windows_build / "mapbrowser.exe", programs / "mapbrowser.exe");
    PtyOptions o;
    o.program = WINE_RUN;
    o.arguments = {(windows_build / "wine-prefix").string(),
                   (programs / "mapbrowser.exe").string()};
    o.workingDirectory = folder.string();
    if (own_interpreter()) {
      fs::copy_file(windows_build / "mapshell.exe", programs / "mapshell.exe");
    } else {
      o.environment.push_back({"MAPBROWSER_COMSPEC", "C:\\windows\\system32\\cmd.exe"});
    }
    return o;
  }

  fs::path top;
  fs::path folder;
  fs::path programs;
};

TEST_F(BrowserUnderWine, BrowseHelpLaunchAndQuit) {
  if (!fs::exists(windows_build / "mapbrowser.exe")) GTEST_SKIP() << "no Windows build";
  const bool ownInterpreter = own_interpreter();
  write("E1L1.MAP", std::string(2048, 'x'));
  write("E1L2.MAP", std::string(5000, 'x'));
  write("ZOO.MAP");
  write("newboard.map", "board");
  if (ownInterpreter) write("my_big_remake_v2.map");
  // The stand-in game: a batch file that logs its arguments, which both interpreters run.
  write("SW.BAT", "@echo off\r\necho %1 %2 %3>> calls.log\r\n");

  PtySession session(options());
  const std::string found = ownInterpreter ? "Maps found: 4" : "Maps found: 3";
  ASSERT_TRUE(session.wait_for_text(found, std::chrono::seconds(30))) << session.screen_text();
  // Wine's console draws the page in parts: the status row may come before the names.
  session.wait_until([&](const PtySession& s) {
    const std::string names = s.row_text(2);
    return names.find("E1L1.MAP        E1L2.MAP") != std::string::npos &&
           names.find("ZOO.MAP") != std::string::npos &&
           (!ownInterpreter || names.find("MY_B~632.MAP") != std::string::npos) &&
           s.cell(2, 1).background == highlight_background;
  });
  EXPECT_NE(session.row_text(2).find("E1L1.MAP        E1L2.MAP"), std::string::npos)
      << session.screen_text();
  if (ownInterpreter) {
    EXPECT_NE(session.row_text(2).find("MY_B~632.MAP"), std::string::npos);
  }
  EXPECT_EQ(session.cell(2, 1).background, highlight_background);
  EXPECT_FALSE(fs::exists(folder / "newboard.map"));

  // Right moves the highlight to the next slot, with the map's size in the status row.
  session.send("\x1b[C");
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return s.cell(2, 17).background == highlight_background;
  })) << session.screen_text();
  EXPECT_NE(session.cell(2, 1).background, highlight_background);
  EXPECT_TRUE(session.wait_for_text("Size: 5 KB")) << session.screen_text();

  // F1 lays the key summary over the page; any key closes it.
  session.send("\x1bOP");
  ASSERT_TRUE(session.wait_for_text("[P] = play map")) << session.screen_text();
  session.send("x");
  ASSERT_TRUE(session.wait_until([](const PtySession& s) {
    return s.screen_text().find("[P] = play map") == std::string::npos &&
           s.row_text(2).find("E1L2.MAP") != std::string::npos;
  })) << session.screen_text();

  // P plays the highlighted map; the page comes back when the game ends.
  session.send("p");
  ASSERT_TRUE(session.wait_until(
      [&](const PtySession&) { return read("calls.log").find("-map E1L2.MAP") == 0; },
      std::chrono::seconds(20)))
      << read("calls.log");
  ASSERT_TRUE(session.wait_until(
      [](const PtySession& s) {
        return s.cell(2, 17).background == highlight_background &&
               s.screen_text().find("Maps found") != std::string::npos;
      },
      std::chrono::seconds(10)))
      << session.screen_text();

  // The find line: typed letters move the highlight, to an alias by the real name behind it;
  // Esc closes the line and puts the highlight back.
  if (ownInterpreter) {
    session.send("/reMAKE");
    ASSERT_TRUE(session.wait_until([](const PtySession& s) {
      return s.cell(2, 33).background == highlight_background &&
             s.row_text(24).starts_with("  Find: reMAKE ");
    })) << session.screen_text();
    session.send("\x1b");
    ASSERT_TRUE(session.wait_until([](const PtySession& s) {
      return s.cell(2, 17).background == highlight_background &&
             s.row_text(24).starts_with("  Press [F1] for Help");
    })) << session.screen_text();
  }

  // Esc: the credits, the folder put back, status 0.
  session.send("\x1b");
  EXPECT_EQ(session.wait_exit(std::chrono::seconds(20)), 0) << session.screen_text();
  EXPECT_EQ(read("newboard.map"), "board");
  EXPECT_FALSE(fs::exists(folder / "newboard.qzv"));
  EXPECT_FALSE(fs::exists(folder / "dirlist.qzv"));
}

// The page and the help panel as the terminal shows their text. Their colours are compared
// by the display's own tests, on the cells: wine's console draws grey on blue in the
// terminal's default colours, and some cells after it without their background.
struct Screens {
  std::string page;
  std::string help;
};

// The screen's text once it has settled after it showed `before`. With `expected` (the Linux
// build's), once it shows that, or as it stands if it has not in 10 s: wine's console draws the
// buffer in its own time and in parts, so no quiet moment says it is done. Without, once it
// differs from `before` and no output has come for 300 ms: the Linux build writes a screen at
// once.
std::string settled_screen(PtySession& session, const std::string& before,
                           const std::string* expected) {
  if (expected != nullptr) {
    session.wait_until([&](const PtySession& s) { return s.screen_text() == *expected; },
                       std::chrono::seconds(10));
  } else {
    session.wait_until([&](const PtySession& s) { return s.screen_text() != before; });
    session.wait_idle(std::chrono::milliseconds(300));
  }
  return session.screen_text();
}

Screens screens_of(PtySession& session, const Screens* expected = nullptr) {
  Screens seen;
  EXPECT_TRUE(session.wait_for_text("Maps found", std::chrono::seconds(30)))
      << session.screen_text();
  seen.page = settled_screen(session, "", expected != nullptr ? &expected->page : nullptr);
  session.send("\x1bOP");
  EXPECT_TRUE(session.wait_for_text("[P] = play map")) << session.screen_text();
  seen.help = settled_screen(session, seen.page, expected != nullptr ? &expected->help : nullptr);
  session.send("x");
  EXPECT_TRUE(session.wait_until([](const PtySession& s) {
    return s.screen_text().find("[P] = play map") == std::string::npos;
  })) << session.screen_text();
  session.send("\x1b");
  EXPECT_EQ(session.wait_exit(std::chrono::seconds(20)), 0) << session.screen_text();
  return seen;
}

TEST_F(BrowserUnderWine, ThePageAndTheHelpAreTheScreensOfTheLinuxBuild) {
  if (!fs::exists(windows_build / "mapbrowser.exe")) GTEST_SKIP() << "no Windows build";
  for (int map = 1; map <= 40; ++map) {
    write("E" + std::to_string(map / 10) + "L" + std::to_string(map % 10) + ".MAP",
          std::string(static_cast<std::size_t>(map) * 700, 'x'));
  }
  // Long names get the same aliases from both builds' own interpreters.
  if (own_interpreter()) {
    for (const char* name : {"my_big_remake_v2.map", "castle_of_doom_final.map",
                             "Mixed Case Name.map", "e1l1 copy.map"}) {
      write(name, "long");
    }
  }
  PtyOptions linux;
  linux.program = MAPBROWSER_BINARY;
  linux.workingDirectory = folder.string();
  PtySession onLinux(linux);
  const Screens expected = screens_of(onLinux);
  PtySession underWine(options());
  const Screens seen = screens_of(underWine, &expected);
  EXPECT_EQ(seen.page, expected.page);
  EXPECT_EQ(seen.help, expected.help);
}

struct Answer {
  int status = -1;
  std::string output;  // standard output and standard error
};

Answer ask_under_wine(const std::string& argument) {
  const std::string command =
      std::string("'") + WINE_RUN + "' '" + (windows_build / "wine-prefix").string() + "' '" +
      (windows_build / "mapbrowser.exe").string() + "' '" + argument + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
  Answer answer;
  if (!pipe) return answer;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) {
    answer.output += buffer.data();
  }
  const int status = ::pclose(pipe.release());
  answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return answer;
}

// Windows programs are asked for their help with /?: the answer is the one --help gives.
TEST(BrowserArgumentsUnderWine, SlashQuestionMarkAnswersAsHelpDoes) {
  if (!fs::exists(windows_build / "mapbrowser.exe")) GTEST_SKIP() << "no Windows build";
  const Answer help = ask_under_wine("--help");
  ASSERT_EQ(help.status, 0) << help.output;
  EXPECT_EQ(help.output.rfind("usage: mapbrowser [/? | -h | --help", 0), 0u) << help.output;
  const Answer slash = ask_under_wine("/?");
  EXPECT_EQ(slash.status, 0) << slash.output;
  EXPECT_EQ(slash.output, help.output);
  const Answer other = ask_under_wine("/x");
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.output.find("unknown argument '/x'"), std::string::npos) << other.output;
}

// The map view of two maps, opened with F3 and flipped with Right, as the Linux build shows it
// or, with `expected`, once the session shows the views expected.
std::vector<std::string> views_of(PtySession& session,
                                  const std::vector<std::string>* expected = nullptr) {
  std::vector<std::string> views;
  EXPECT_TRUE(session.wait_for_text("Maps found", std::chrono::seconds(30)))
      << session.screen_text();
  std::string shown = session.screen_text();
  for (const std::string key : {"\x1bOR", "\x1b[C"}) {
    session.send(key);
    EXPECT_TRUE(session.wait_for_text("[F3] back")) << session.screen_text();
    const std::size_t view = views.size();
    shown = settled_screen(
        session, shown,
        expected != nullptr && view < expected->size() ? &(*expected)[view] : nullptr);
    views.push_back(shown);
  }
  session.send("\x1b");
  EXPECT_TRUE(session.wait_for_text("Press [F1] for Help")) << session.screen_text();
  session.send("\x1b");
  EXPECT_EQ(session.wait_exit(std::chrono::seconds(20)), 0) << session.screen_text();
  return views;
}

TEST_F(BrowserUnderWine, TheMapViewIsTheScreenOfTheLinuxBuild) {
  if (!fs::exists(windows_build / "mapbrowser.exe")) GTEST_SKIP() << "no Windows build";
  testing::MapDrawing rooms;
  rooms.start = {1024, 2048};
  testing::add_loop(rooms.walls, {{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}});
  testing::add_loop(rooms.walls, {{4096, 0}, {8192, 0}, {8192, 4096}, {4096, 4096}});
  rooms.walls[1].nextWall = 7;
  rooms.walls[7].nextWall = 1;
  rooms.sprites = {{6000, 1000}};
  write("ROOMS.MAP", testing::drawn_map_file(rooms));
  testing::MapDrawing triangle;
  testing::add_loop(triangle.walls, {{0, 0}, {3000, 500}, {1000, 2600}});
  write("TRIANGLE.MAP", testing::drawn_map_file(triangle));
  PtyOptions linux;
  linux.program = MAPBROWSER_BINARY;
  linux.workingDirectory = folder.string();
  PtySession onLinux(linux);
  const std::vector<std::string> expected = views_of(onLinux);
  PtySession underWine(options());
  EXPECT_EQ(views_of(underWine, &expected), expected);
}

// The player's notes on the Windows path: a favourite marked in one run is kept under
// %LOCALAPPDATA%\mapbrowser, which wine sets from its prefix (this build's own, never the
// user's), and the next run shows it and starts on the map highlighted at the last end.
TEST_F(BrowserUnderWine, TheNotesAreKeptFromRunToRun) {
  if (!fs::exists(windows_build / "mapbrowser.exe")) GTEST_SKIP() << "no Windows build";
  write("E1L1.MAP");
  write("E1L2.MAP");
  const PtyOptions run = options();
  const auto second_slot_highlighted = [](const PtySession& s) {
    return s.cell(2, 17).background == highlight_background;
  };
  {
    PtySession first(run);
    ASSERT_TRUE(first.wait_for_text("Maps found: 2", std::chrono::seconds(30)))
        << first.screen_text();
    first.send("\x1b[C");
    ASSERT_TRUE(first.wait_until(second_slot_highlighted)) << first.screen_text();
    first.send("f");
    ASSERT_TRUE(first.wait_until([](const PtySession& s) { return s.cell(2, 29).text != " "; }))
        << first.screen_text();
    first.send("\x1b");
    EXPECT_EQ(first.wait_exit(std::chrono::seconds(20)), 0) << first.screen_text();
  }
  // The one notes file of this folder in the prefix's state folder.
  std::vector<fs::path> kept;
  for (const auto& entry :
       fs::recursive_directory_iterator(windows_build / "wine-prefix" / "drive_c" / "users")) {
    if (entry.path().extension() != ".notes") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().find(top.filename().string()) != std::string::npos) kept.push_back(entry.path());
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].parent_path().filename(), "mapbrowser");
  std::ifstream in(kept[0], std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\nhighlighted E1L2.MAP\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find(" favourite E1L2.MAP\n"), std::string::npos) << text.str();
  {
    PtySession second(run);
    ASSERT_TRUE(second.wait_for_text("Maps found: 2", std::chrono::seconds(30)))
        << second.screen_text();
    EXPECT_TRUE(second.wait_until([](const PtySession& s) {
      return s.cell(2, 17).background == highlight_background && s.cell(2, 29).text != " ";
    })) << second.screen_text();
    second.send("\x1b");
    EXPECT_EQ(second.wait_exit(std::chrono::seconds(20)), 0) << second.screen_text();
  }
  fs::remove(kept[0]);
}

}  // namespace
}  // namespace mapbrowser

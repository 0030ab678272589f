// Names that another system wrote into the map folder: a case twin of the editor's newboard.map,
// and, on Windows, names that Win32 programs cannot open. Under wine the folder is a Linux one
// and the test support makes them there as Linux does; where none can be made, the test skips.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/browser_session.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
namespace keys = testing::keys;

// What the run leaves in the folder, without the session's own files (which start with a dot).
std::set<std::filesystem::path> names_left(const BrowserSession& session) {
  std::set<std::filesystem::path> names = session.file_names();
  std::erase_if(names, [](const std::filesystem::path& name) {
    return name.filename().string().starts_with('.');
  });
  return names;
}

TEST(ForeignNames, CaseTwinsOfTheEditorsMapEndAsTheyBegan) {
  // newboard.map, the editor's default map, beside a NEWBOARD.MAP of the user's: the start hides
  // the editor's and lists the other, and the end gives it its name back. Twins of which neither
  // is spelled newboard.map: the one hidden could not be given its name back beside the other,
  // so neither is hidden and both are listed. Run after run, through the browser's own
  // interpreter, through mapshell named as the interpreter, and after an error stop.
  struct Twins {
    const char* first;  // the first in byte order, which has the 8.3 name
    const char* second;
    const char* firstSlots;  // the first page's first two slots
    const char* mapsFound;
  };
  const Twins twinsCases[] = {
      {"NEWBOARD.MAP", "newboard.map", "NEWBOARD.MAP                    ", "Maps found: 1 "},
      {"NEWBOARD.map", "newboard.MAP", "NEWBOARD.MAP    NEWB~OMT.MAP    ", "Maps found: 2 "},
  };
  enum class End { own_interpreter, named_interpreter, error_stop };
  for (const Twins& twins : twinsCases) {
    for (const End end : {End::own_interpreter, End::named_interpreter, End::error_stop}) {
      SCOPED_TRACE(std::string(twins.second) + " " + std::to_string(static_cast<int>(end)));
      BrowserSession session;
      session.write_file(twins.first, "first");
      if (!session.write_file_as_named(twins.second, "second")) {
        GTEST_SKIP() << "this folder cannot hold case twins";
      }
      if (end == End::named_interpreter) session.set_comspec(testing::session_interpreter());
      // The first name listed is gone: the first page stops with 53.
      if (end == End::error_stop) session.use_listing("GONE.MAP\r\n");
      for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        session.keyboard = testing::ScriptedKeyboard();
        session.screens.clear();
        session.keys({keys::esc});
        EXPECT_EQ(session.run(), end == End::error_stop ? 53 : 0) << session.commandOutput;
        if (end != End::error_stop) {
          ASSERT_FALSE(session.screens.empty());
          EXPECT_EQ(testing::screen_row_text(session.screens[0], 2).substr(0, 32),
                    twins.firstSlots);
          EXPECT_EQ(testing::screen_row_text(session.screens[0], 23).substr(31, 14),
                    twins.mapsFound);
        }
        EXPECT_EQ(names_left(session),
                  (std::set<std::filesystem::path>{twins.first, twins.second}));
        EXPECT_EQ(session.read_file(twins.first), "first");
        EXPECT_EQ(session.read_file(twins.second), "second");
      }
    }
  }
}

// Linux lists such names like any other (hostile_names_test); Windows programs, the game and the
// editor among them, cannot open them.
#ifdef _WIN32
TEST(ForeignNames, NamesWindowsProgramsCannotOpenAreNotListed) {
  BrowserSession session;
  session.write_file("e1l1.map", "map");
  session.write_file("newboard.map", "board");
  const std::set<std::filesystem::path> foreign{"a*b.map", "tab\there.map", "space.map ",
                                                "dot.map.", "q?.map"};
  for (const std::filesystem::path& name : foreign) {
    if (!session.write_file_as_named(name.string(), "foreign")) {
      GTEST_SKIP() << "this folder cannot hold names that Windows does not make";
    }
  }
  session.keys({keys::right, keys::esc});
  EXPECT_EQ(session.run(), 0) << session.report;
  ASSERT_EQ(session.screens.size(), 2u);
  EXPECT_EQ(testing::screen_row_text(session.screens[0], 23).substr(31, 14), "Maps found: 1 ");
  EXPECT_EQ(testing::screen_row_text(session.screens[0], 2).substr(0, 16), "E1L1.MAP        ");
  // Nothing of theirs was touched, and the folder is put back.
  std::set<std::filesystem::path> expected = foreign;
  expected.insert({"e1l1.map", "newboard.map"});
  EXPECT_EQ(names_left(session), expected);
  EXPECT_EQ(session.read_file("newboard.map"), "board");
}
#endif

}  // namespace
}  // namespace mapbrowser

// A name on the screen starts the file it stood for when the maps were listed, or the run stops
// with "File not found"; a change to the folder during the run never makes it start another.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/common/dos_names.h"
#include "support/browser_session.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
namespace keys = testing::keys;

// Two long names with the same first alias, in byte order: the first one gets it.
std::pair<std::string, std::string> names_sharing_an_alias() {
  std::vector<std::string> byAlias(36 * 36 * 36);
  for (int i = 0;; ++i) {
    const std::string name = "my_big_remake_" + std::to_string(i) + ".map";
    std::size_t code = 0;
    for (const char c : short_alias(name, 0).substr(5, 3)) {
      code = code * 36 + static_cast<std::size_t>(c <= '9' ? c - '0' : c - 'A' + 10);
    }
    if (!byAlias[code].empty()) return std::minmax(byAlias[code], name);
    byAlias[code] = name;
  }
}

// Shell scripts are POSIX's own.
#ifndef _WIN32
void make_executable(BrowserSession& session, const std::string& name, const std::string& script) {
  session.write_program(name, script + "\n");
}
#endif

TEST(NamesAsListed, AfterADeletionTheNeighbourIsNotStartedUnderTheGoneMapsName) {
  const auto [first, second] = names_sharing_an_alias();
  BrowserSession session;
  session.write_file(first);
  session.write_file(second);
  session.write_file("newboard.map", "board");
  // The game records what it was given and then deletes the map it played.
#ifdef _WIN32
  // A batch file, as Windows has no shell scripts: it is given the name as the command line
  // has it, the alias.
  session.write_file("sw.bat", "@echo %2>>played.log\r\n@del %2\r\n");
  const std::string played = short_alias(first, 0) + "\r\n";
#else
  make_executable(session, "sw", "echo \"$2\" >> played.log; rm -f \"$2\"");
  const std::string played = first + "\n";
#endif
  session.keys({"p", "p", keys::esc});
  EXPECT_EQ(session.run(), 53);
  EXPECT_NE(session.report.find("File not found"), std::string::npos) << session.report;
  EXPECT_EQ(session.read_file("played.log"), played);
  EXPECT_TRUE(session.exists(second));
  EXPECT_EQ(session.read_file("newboard.map"), "board");
}

// Case twins need a file system that tells case apart, which Windows' does not.
#ifndef _WIN32
TEST(NamesAsListed, ACaseTwinSavedBeforeTheEditorStartsIsNotEdited) {
  BrowserSession session;
  session.write_file("e1l1.map", "mine");
  session.write_file("newboard.map", "board");
  session.add_stand_in("build");
  make_executable(session, "twin", "echo other > E1L1.map");
  session.write_file("swcheck.bat", "@twin\r\n");
  session.keys({"e", keys::esc});
  EXPECT_EQ(session.run(), 53);
  EXPECT_TRUE(session.calls().empty());  // the editor was not started on E1L1.map
  EXPECT_EQ(session.read_file("e1l1.map"), "mine");
}

// The browser tells its interpreter which file the name stands for; the game gets that file's
// name and none of what the browser told.
TEST(NamesAsListed, TheGameGetsTheHostNamesAndNoNote) {
  BrowserSession session;
  session.write_file("e1l1.map");
  session.write_file("Castle Of Doom.map");
  make_executable(session, "sw", "echo \"$2 ${MAPSHELL_FOLDER_NOTE-none}\" >> played.log");
  session.keys({"p", keys::right, "p", keys::esc});
  EXPECT_EQ(session.run(), 0);
  EXPECT_EQ(session.read_file("played.log"), "Castle Of Doom.map none\ne1l1.map none\n");

  // Another interpreter is not told: it could hand the entry on.
  BrowserSession other;
  other.write_file("e1l1.map");
  make_executable(other, "sw", "echo \"$2\" >> played.log");
  make_executable(other, "interpreter",
                  "echo \"${MAPSHELL_FOLDER_NOTE-none}\" >> note.log; exec \"" +
                      testing::session_interpreter() + "\" \"$@\"");
  other.set_comspec((other.folder() / "interpreter").string());
  other.keys({"p", keys::esc});
  EXPECT_EQ(other.run(), 0);
  EXPECT_EQ(other.read_file("played.log"), "e1l1.map\n");
  EXPECT_EQ(other.read_file("note.log"), "none\nnone\nnone\nnone\nnone\n");
}
#endif

}  // namespace
}  // namespace mapbrowser

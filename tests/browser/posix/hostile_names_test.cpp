// Names from the disk are data, never code: every hostile host name is listed, can be selected
// with its size shown, and reaches the game as exactly its real name; nothing else ever runs.
// Linux only: most of its names are none on Windows (|, <, ", newline, case twins, not UTF-8).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/browser_session.h"
#include "support/kept_variable.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
namespace keys = testing::keys;

std::vector<std::string> hostile_names() {
  return {
      "a;touch X.map", "$(touch Y).map",
      "`touch Z`.map", "a|b.map",
      "a&b.map",       "a>b.map",
      "a<b.map",       "it's.map",
      "say\"hi\".map", "with space.map",
      "new\nline.map", "-rf.map",
      "\xff\xfe.map",  std::string(251, 'x') + ".map",
      "Twin.map",      "twin.map",
      "TWIN.MAP",      "e1l1.map",
  };
}

TEST(HostileNames, EachIsListedSelectableAndPassedToTheGameAsItsRealName) {
  BrowserSession session;
  const std::vector<std::string> names = hostile_names();
  // The size in kilobytes tells which file a slot shows.
  for (std::size_t i = 0; i < names.size(); ++i) {
    session.write_sized_file(names[i], static_cast<std::int64_t>(1024 * (i + 1)));
  }
  // The stand-in game writes its arguments, each ended by a zero byte, then the byte 1.
  session.write_program("sw",
                        "for a in \"$@\"; do printf '%s\\0' \"$a\"; done >> args\n"
                        "printf '\\001' >> args\n");
  session.keys(keys::play_each_then_quit(names.size()));
  const std::set<std::filesystem::path> before = session.file_names();

  ASSERT_EQ(session.run(), 0) << session.report;
  EXPECT_EQ(session.row_text(1).substr(0, 4), "\xDC\xDC\xDC\xDC");

  std::ifstream in(session.folder() / "args", std::ios::binary);
  std::vector<std::vector<std::string>> calls;
  for (std::string call; std::getline(in, call, '\x01');) {
    std::vector<std::string> arguments;
    std::istringstream fields(call);
    for (std::string field; std::getline(fields, field, '\0');) arguments.push_back(field);
    calls.push_back(arguments);
  }
  ASSERT_EQ(calls.size(), names.size());
  std::set<std::string> seen;
  for (std::size_t slot = 0; slot < names.size(); ++slot) {
    const std::string& screen = session.screens.at(2 * slot);
    std::string sizeField;
    for (int column = 62; column <= 79; ++column) sizeField += screen[160 * 22 + 2 * (column - 1)];
    const int kilobytes = std::stoi(sizeField.substr(5));
    ASSERT_GE(kilobytes, 1) << sizeField;
    ASSERT_LE(kilobytes, static_cast<int>(names.size()));
    const std::string& name = names[static_cast<std::size_t>(kilobytes - 1)];
    EXPECT_EQ(calls[slot], (std::vector<std::string>{"-map", name})) << slot;
    seen.insert(name);
  }
  EXPECT_EQ(seen.size(), names.size()) << "every name was selected once";

  // Nothing was made or run by a name: the folder holds what it held, and the game's log.
  std::set<std::filesystem::path> after = session.file_names();
  after.erase("args");
  EXPECT_EQ(after, before);
}

TEST(HostileNames, AFolderNoteInheritedFromTheStartReachesNoInterpreter) {
  // Only the browser writes a note, for its own mapshell; one the browser was started with is
  // nobody's, and the interpreter would take it for the map's name.
  const testing::KeptVariable kept("MAPSHELL_FOLDER_NOTE");
  ::setenv("MAPSHELL_FOLDER_NOTE", "1:2:3:4:5:6:E1L1.MAP:linkout", 1);
  BrowserSession session;
  session.write_file("e1l1.map");
  session.add_stand_in("sw");
  session.write_program(".comspec",
                        "echo \"note=${MAPSHELL_FOLDER_NOTE-none}\" >> .note.log\nexec " +
                            testing::session_interpreter() + " \"$@\"\n");
  session.set_comspec((session.folder() / ".comspec").string());
  session.keys({"p", keys::esc});
  EXPECT_EQ(session.run(), 0);
  const std::string log = session.read_file(".note.log");
  EXPECT_EQ(log.find("note=1:2:3"), std::string::npos) << log;
  EXPECT_NE(log.find("note=none"), std::string::npos) << log;
  EXPECT_EQ(session.calls(), std::vector<std::string>{"[sw][-map][e1l1.map]"});
}

}  // namespace
}  // namespace mapbrowser

// Names that Windows and Linux both allow, with the characters that command lines and their
// quoting treat specially: each is listed, can be started, and reaches the game as exactly its
// real name through the interpreter and the program start, while nothing else runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/browser_session.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
namespace keys = testing::keys;

const std::vector<std::string> names = {
    "a;b.map",        "a&b.map",
    "a^b.map",        "%PATH%.map",
    "(paren).map",    "it's.map",
    "with space.map", "two  spaces.map",
    "-rf.map",        "a,b=c.map",
    "bang!.map",      "{x}.map",
    "a@b#c$.map",     "ends with dot..map",
};

TEST(CommandLineNames, EachReachesTheGameAsItsRealName) {
  BrowserSession session;
  for (const std::string& name : names) session.write_file(name);
  session.add_stand_in("sw");
  session.keys(keys::play_each_then_quit(names.size()));
  const std::set<std::filesystem::path> before = session.file_names();

  ASSERT_EQ(session.run(), 0) << session.report;
  std::multiset<std::string> calls;
  for (const std::string& call : session.calls()) calls.insert(call);
  std::multiset<std::string> expected;
  for (const std::string& name : names) expected.insert("[sw][-map][" + name + "]");
  EXPECT_EQ(calls, expected);
  // Nothing was made by a name taken as a command: the folder holds what it held, and the log.
  std::set<std::filesystem::path> after = session.file_names();
  after.erase("calls.log");
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace mapbrowser

// Out of memory while the browser acts on a key: at whichever allocation it comes, from the
// poll that took the key to the poll of the next (the key read included), the run ends through
// the error report with error 7 and the folder put back, never by an exception that escapes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "allocation_failures.h"
#include "support/browser_session.h"
#include "support/map_file.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
using testing::OneAllocationFails;
namespace keys = testing::keys;

struct Ending {
  bool failed = false;  // the allocation came before the next key
  int status = 0;
  std::string report;
  bool folderAsItBegan = false;
};

// A run of these keys in which the allocation after `succeeding` more fails, counted from the
// poll of the key at `armedAt`, unless the poll of the next key comes first.
Ending run_failing_at_key(const std::vector<std::string>& typed, std::size_t armedAt,
                          long succeeding) {
  BrowserSession session;
  testing::MapDrawing room;
  testing::add_loop(room.walls, {{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}});
  room.sprites = {{3072, 3072}};
  session.write_file("e1l1.map", testing::drawn_map_file(room));
  session.write_file("e1l2.map", "map");
  session.write_file("newboard.map", "board");
  session.keys(typed);
  std::optional<OneAllocationFails> failure;
  bool failed = false;
  std::size_t polled = 0;
  session.atEachKey = [&] {
    const std::size_t key = polled++;
    if (key == armedAt) failure.emplace(succeeding);
    if (key == armedAt + 1 && failure) {
      failed = OneAllocationFails::came();
      failure.reset();
    }
  };
  Ending ending;
  ending.status = session.run();
  if (failure) failed = OneAllocationFails::came();
  failure.reset();
  ending.failed = failed;
  ending.report = session.report;
  ending.folderAsItBegan = session.read_file("newboard.map") == "board" &&
                           !session.exists("newboard.qzv") && !session.exists("dirlist.qzv");
  return ending;
}

TEST(OutOfMemoryAtAKey, AtEveryAllocationOfTheKeysWorkTheRunStopsWithTheFolderBack) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::size_t armedAt;
  };
  const Case cases[] = {
      {"the map view opened", {"v", keys::esc, keys::esc}, 0},
      {"the map view's page turned", {"v", keys::right, keys::esc, keys::esc}, 1},
      {"the find line opened", {"/", "e", "\r", keys::esc}, 0},
      {"a letter typed on the find line", {"/", "e", "2", "\r", keys::esc}, 2},
      {"a cursor move", {keys::right, keys::esc}, 0},
  };
  for (const Case& c : cases) {
    long succeeding = 0;
    for (;; ++succeeding) {
      SCOPED_TRACE(std::string(c.name) + ", allocation " + std::to_string(succeeding + 1));
      const Ending ending = run_failing_at_key(c.keys, c.armedAt, succeeding);
      if (!ending.failed) break;
      EXPECT_EQ(ending.status, 7);
      EXPECT_NE(ending.report.find("Out of memory"), std::string::npos) << ending.report;
      EXPECT_TRUE(ending.folderAsItBegan);
      ASSERT_LT(succeeding, 5000) << "the key's work never got memory enough";
    }
    EXPECT_GT(succeeding, 0) << c.name;
  }
}

}  // namespace
}  // namespace mapbrowser

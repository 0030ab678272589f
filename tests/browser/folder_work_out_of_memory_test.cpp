// Out of memory inside the interpreter's library while it does the browser's folder work: at
// whichever allocation of the command it comes, the run ends as an error stop does, with error
// 7 and the folder put back. Every allocation of the test program fails from a chosen point on
// while a command runs.
#include <gtest/gtest.h>

#include <string>

#include "allocation_failures.h"
#include "support/browser_session.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
using testing::MemoryRunsOut;
namespace keys = testing::keys;

struct Ending {
  int status = 0;
  std::string report;
  bool folderAsItBegan = false;
};

// A run whose n-th folder command (1 the start's rename, 2 its listing) has memory for this
// many allocations.
Ending run_with_memory_running_out(int command, long succeeding) {
  BrowserSession session;
  session.write_file("e1l1.map", "map");
  session.write_file("e1l2.map", "map");
  session.write_file("newboard.map", "board");
  int commands = 0;
  session.aroundFolderWork = [&](InProcessInterpreter& library, std::string_view text) {
    if (++commands != command) return library.run_folder_work(text);
    const MemoryRunsOut memory(succeeding);
    return library.run_folder_work(text);
  };
  session.keys({keys::esc});
  Ending ending;
  ending.status = session.run();
  ending.report = session.report;
  ending.folderAsItBegan = session.read_file("newboard.map") == "board" &&
                           !session.exists("newboard.qzv") && !session.exists("dirlist.qzv");
  return ending;
}

TEST(FolderWorkOutOfMemory, AtEveryAllocationOfTheStartsCommandsTheRunStopsWithTheFolderBack) {
  for (const int command : {1, 2}) {
    // From the first allocation on until memory enough for the whole command.
    long succeeding = 0;
    for (;; ++succeeding) {
      SCOPED_TRACE("command " + std::to_string(command) + ", allocation " +
                   std::to_string(succeeding + 1));
      const Ending ending = run_with_memory_running_out(command, succeeding);
      EXPECT_TRUE(ending.folderAsItBegan);
      if (ending.status == 0) break;
      EXPECT_EQ(ending.status, 7);
      EXPECT_NE(ending.report.find("Out of memory"), std::string::npos) << ending.report;
      ASSERT_LT(succeeding, 2000) << "the command never got memory enough";
    }
    EXPECT_GT(succeeding, 0);
  }
}

}  // namespace
}  // namespace mapbrowser

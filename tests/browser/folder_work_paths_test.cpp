// The browser's own folder work done inside the browser, by the interpreter's library, against
// the same work done by interpreter processes (the interpreter's entry naming mapshell): the
// folder after the start and after the end, the exit status and what the commands said, over
// the folder states that every system has. The Linux build's own states (links, FIFOs, a
// folder that may not be written, a full disk) are in folder_work_in_process_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/browser_session.h"
#include "support/folder_work_comparison.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
using testing::FolderWorkOutcome;
namespace fs = std::filesystem;

TEST(FolderWorkPaths, InTheBrowserTheFolderEndsAsWithInterpreterProcesses) {
  struct Case {
    const char* name;
    std::function<void(BrowserSession&)> make;
  };
  const Case cases[] = {
      {"newboard.map there", [](BrowserSession& s) { s.write_file("newboard.map", "board"); }},
      {"no newboard.map", [](BrowserSession&) {}},
      {"NEWBOARD.MAP in upper case",
       [](BrowserSession& s) { s.write_file("NEWBOARD.MAP", "upper"); }},
      {"newboard.qzv left over beside newboard.map",
       [](BrowserSession& s) {
         s.write_file("newboard.map", "board");
         s.write_file("newboard.qzv", "old");
       }},
      {"newboard.qzv left over alone",
       [](BrowserSession& s) { s.write_file("newboard.qzv", "old"); }},
      {"dirlist.qzv a folder",
       [](BrowserSession& s) {
         s.write_file("newboard.map", "board");
         fs::create_directory(s.folder() / "dirlist.qzv");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FolderWorkOutcome process = testing::run_folder_work(c.make, false);
    const FolderWorkOutcome inside = testing::run_folder_work(c.make, true);
    EXPECT_EQ(inside.status, process.status);
    EXPECT_EQ(inside.afterStart, process.afterStart);
    EXPECT_EQ(inside.afterEnd, process.afterEnd);
    EXPECT_EQ(inside.commandOutput, process.commandOutput);
  }
}

}  // namespace
}  // namespace mapbrowser

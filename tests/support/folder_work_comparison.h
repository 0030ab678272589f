// The browser's own folder work run one way or the other, for the tests that compare the two:
// inside the browser, by the interpreter's library, or by interpreter processes (the
// interpreter's entry naming mapshell).
#pragma once

#include <functional>
#include <string>

#include "support/browser_session.h"

namespace mapbrowser::testing {

// What one run left: its status, the folder at the first key (the start done) and at the end,
// and what the commands said.
struct FolderWorkOutcome {
  int status = 0;
  std::string afterStart;
  std::string afterEnd;
  std::string commandOutput;
};

// Runs the session, the folder work inside the browser or not, and returns its status.
using FolderWorkRunner = std::function<int(BrowserSession&, bool inProcess)>;

// In this process; the other way with the build's mapshell as the interpreter's entry.
int run_in_this_process(BrowserSession& session, bool inProcess);

// One run, Esc its one key, over the folder that `make` leaves beside e1l1.map and e1l2.map.
// The folder at the first key is kept outside the session, so that a runner that runs it in a
// child process sees it too.
FolderWorkOutcome run_folder_work(const std::function<void(BrowserSession&)>& make, bool inProcess,
                                  const FolderWorkRunner& runner = run_in_this_process);

}  // namespace mapbrowser::testing

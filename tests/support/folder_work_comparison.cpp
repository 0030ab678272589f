/*
 * Plays one short session with its folder work done either way and collects the status, the
 * command output and the folder's state at two moments, so that the outcomes of two runs can be
 * compared field by field.
 */
#include "support/folder_work_comparison.h"

#include "support/temp_folder.h"

namespace mapbrowser::testing {

int run_in_this_process(BrowserSession& session, bool inProcess) {
  if (!inProcess) session.set_comspec(session_interpreter());
  return session.run();
}

FolderWorkOutcome run_folder_work(const std::function<void(BrowserSession&)>& make, bool inProcess,
                                  const FolderWorkRunner& runner) {
  BrowserSession session;
  session.write_file("e1l1.map", "map");
  session.write_file("e1l2.map", "map two");
  make(session);
  const TempFolder outside("mapbrowser-state");
  session.atEachKey = [&] {
    // The hook runs at each key, so this check keeps the state from the first one.
    if (!outside.exists("after start")) {
      outside.write("after start", folder_state(session.folder()));
    }
  };
  session.keys({keys::esc});
  FolderWorkOutcome outcome;
  outcome.status = runner(session, inProcess);
  outcome.commandOutput = session.commandOutput;
  outcome.afterStart = outside.read("after start");
  outcome.afterEnd = folder_state(session.folder());
  return outcome;
}

}  // namespace mapbrowser::testing

// The interpreter's library as the browser uses it: the browser's own folder work run inside the
// browser by the code that mapshell runs, over the browser's own view of the folder.
#pragma once

#include <string_view>

#include "host/common/dos_folder_view.h"
#include "system/command_starter.h"

namespace mapbrowser {

// Each command line is a session of its own, as one mapshell process would be: its own ECHO
// state, ERRORLEVEL and batch files, input from the null device, output and messages on the
// standard streams that a process started then would get, and the view's current directory and
// the environment as they were before once it has ended. What it leaves is its changes to the
// folder, which the view has taken in: the next command finds the folder without reading it
// again.
class ShellInProcess : public InProcessInterpreter {
 public:
  explicit ShellInProcess(DosFolderView& folder) : folder_(folder) {}

  CommandRun run_folder_work(std::string_view commandText) override;

 private:
  DosFolderView& folder_;
};

}  // namespace mapbrowser

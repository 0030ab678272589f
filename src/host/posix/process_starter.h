// Starting a command on Linux: the program file is spawned with the current environment and
// directory, and waited for as system(3) waits.
#pragma once

#include "host/common/dos_folder_view.h"
#include "host/common/program_runs.h"
#include "system/command_starter.h"

namespace mapbrowser {

// Starts the program file as spawn_and_wait does, but in a session of its own, with the
// terminal's signals and the hang-up ignored, every other signal blocked and standard input
// from /dev/null: no key, no hang-up and no signal sent to the caller or its process group can
// end it, not even one that came while it was being started, and a closed terminal or a pipe
// without a reader only makes its writes fail. Standard output and error are the caller's.
ProgramRun spawn_detached_and_wait(const std::string& path,
                                   const std::vector<std::string>& arguments);

// The browser's commands in the folder that `folder` views: a launch of our own interpreter
// gets the view's folder note (folder_note.h), no other program does.
class ProcessStarter : public CommandStarter {
 public:
  // Takes a folder note that the program inherited out of its environment: nobody but this
  // starter gives one to a child, and an inherited one would be believed by our interpreter.
  explicit ProcessStarter(const DosFolderView& folder);
  CommandRun run_and_wait(const std::string& program, const std::vector<std::string>& arguments,
                          const StartRequest& request) override;
  // A bare name from the absolute folders of PATH (the C library's default path without one):
  // an empty entry or ".", which exec takes for the current directory, is left out.
  std::string find_program(const std::string& name) override;

 private:
  const DosFolderView& folder_;
};

}  // namespace mapbrowser

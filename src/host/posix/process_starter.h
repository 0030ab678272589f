// Starting a command on Linux: the program file is spawned with the current environment and
// directory, and waited for as system(3) waits.
#pragma once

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

class ProcessStarter : public CommandStarter {
 public:
  // Takes a folder note that the program inherited out of its environment: nobody but this
  // starter gives one to a child, and an inherited one would be believed by our interpreter.
  ProcessStarter();
  CommandRun run_and_wait(const std::string& program, const std::vector<std::string>& arguments,
                          CommandKind kind) override;
  // A bare name from the absolute folders of PATH (the C library's default path without one):
  // an empty entry or ".", which exec takes for the current directory, is left out.
  std::string find_program(const std::string& name) override;
  void pass_folder_note(std::string note) override { folderNote_ = std::move(note); }

 private:
  std::string folderNote_;
};

}  // namespace mapbrowser

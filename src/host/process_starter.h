// Starting a command on Linux: the program file is spawned with the current environment and
// directory, and waited for as system(3) waits.
#pragma once

#include "system/command_starter.h"

namespace mapbrowser {

struct ProgramRun {
  int spawnError = 0;  // 0 when the program started, else the errno of the failed start
  int exitStatus = 0;  // the program's exit status; 128 + the signal that ended it
};

// Starts the program file `path` with this argument vector (argv[0] included), the current
// environment, these standard input and output descriptors and, when given, this directory,
// and waits for it. The child gets the default handling of SIGINT and SIGQUIT; while it runs
// the caller ignores them, as system(3) does, so that Ctrl-C reaches the program alone.
ProgramRun spawn_and_wait(const std::string& path, const std::vector<std::string>& arguments,
                          const std::string& directory = {}, int inputFd = 0, int outputFd = 1);

class ProcessStarter : public CommandStarter {
 public:
  CommandRun run_and_wait(const std::string& program,
                          const std::vector<std::string>& arguments) override;
};

}  // namespace mapbrowser

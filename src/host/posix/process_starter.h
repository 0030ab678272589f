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
// the caller ignores them where it has no handler of its own, as system(3) does, so that
// Ctrl-C reaches the program alone.
ProgramRun spawn_and_wait(const std::string& path, const std::vector<std::string>& arguments,
                          const std::string& directory = {}, int inputFd = 0, int outputFd = 1);

// Starts the program file as spawn_and_wait does, but in a session of its own, with the
// terminal's signals and the hang-up ignored, every other signal blocked and standard input
// from /dev/null: no key, no hang-up and no signal sent to the caller or its process group can
// end it, not even one that came while it was being started, and a closed terminal or a pipe
// without a reader only makes its writes fail. Standard output and error are the caller's.
ProgramRun spawn_detached_and_wait(const std::string& path,
                                   const std::vector<std::string>& arguments);

class ProcessStarter : public CommandStarter {
 public:
  CommandRun run_and_wait(const std::string& program, const std::vector<std::string>& arguments,
                          CommandKind kind) override;
};

}  // namespace mapbrowser

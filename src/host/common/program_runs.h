// Starting a program from mapshell and waiting for it, with its standard streams and directory
// given. Each system back end defines it: posix_spawn on Linux, CreateProcessW on Windows.
#pragma once

#include <string>
#include <vector>

namespace mapbrowser {

struct ProgramRun {
  int startError = 0;  // 0 when the program started, else why not (the host's own number)
  int exitStatus = 0;  // the program's exit status; on Linux 128 + the signal that ended it
};

// Starts the program file `path` with this argument vector (argv[0] included), the current
// environment, these standard input and output streams and, when given, this directory, and
// waits for it. On Linux the child gets the default handling of SIGINT and SIGQUIT; while it
// runs the caller ignores them where it has no handler of its own, as system(3) does, so that
// Ctrl-C reaches the program alone.
ProgramRun run_program_file(const std::string& path, const std::vector<std::string>& arguments,
                            const std::string& directory = {}, int inputFd = 0, int outputFd = 1);

}  // namespace mapbrowser

// Starting a host program directly, never through a shell: the file is spawned with its
// argument vector, in the folder's root, and waited for.
#pragma once

#include <string>
#include <vector>

namespace mapbrowser {

struct ProgramRun {
  bool started = false;
  int exitStatus = 0;  // the program's exit status; 128 + the signal that ended it
};

// `arguments` holds argv[0] and the rest. The program gets the environment, these standard
// input and output descriptors and the default handling of SIGINT and SIGQUIT; while it
// runs, the interpreter ignores them, as system(3) does, so that Ctrl-C ends the program
// and not the interpreter that waits for it.
ProgramRun start_program(const std::string& path, const std::vector<std::string>& arguments,
                         const std::string& directory, int inputFd, int outputFd);

}  // namespace mapbrowser

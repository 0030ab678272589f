// Spawning and waiting for a host program with posix_spawn.
#include "shell/program_start.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

// The argument vector, file actions and signal attributes are prepared first; the child is then
// spawned and waited for while a SignalsIgnored object lives. The result tells a failed spawn,
// with started still false, from a program that ran.
extern char** environ;

namespace mapbrowser {
namespace {

// Ignores SIGINT and SIGQUIT for as long as it lives.
class SignalsIgnored {
 public:
  SignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);
  }
  ~SignalsIgnored() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
  }
  SignalsIgnored(const SignalsIgnored&) = delete;
  SignalsIgnored& operator=(const SignalsIgnored&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldQuit_ {};
};

}  // namespace

ProgramRun start_program(const std::string& path, const std::vector<std::string>& arguments,
                         const std::string& directory, int inputFd, int outputFd) {
  // These pointers borrow the strings in arguments, which must stay unchanged until the spawn; the
  // extra slot holds the terminating null.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplication happens in the child only, so the interpreter's own descriptors 0 and 1 stay
  // as they are.
  if (inputFd != 0) posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
  if (outputFd != 1) posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // Ignored signals stay ignored across an exec, so without this reset the child would inherit
  // SignalsIgnored's setting.
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigset_t noMask;
  sigemptyset(&noMask);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &noMask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  ProgramRun run;
  {
    // Set before the spawn, so that Ctrl-C finds no gap between the child's start and the wait.
    SignalsIgnored ignored;
    pid_t pid = 0;
    const int failure =
        posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    if (failure == 0) {
      run.started = true;
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      // An exit with 3 gives 3; an end by SIGINT, signal 2, gives 130.
      run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

}  // namespace mapbrowser

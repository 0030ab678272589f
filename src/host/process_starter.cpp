// posix_spawn reports a failed exec back to the caller, so a missing or non-executable program
// is told apart from one that ran and failed. While the child runs the parent ignores SIGINT and
// SIGQUIT, as system(3) does, so that Ctrl-C at the command reaches the command alone.
#include "host/process_starter.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace mapbrowser {
namespace {

// The parent's signal state while a child runs; put back when it ends.
class WaitingSignals {
 public:
  WaitingSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInt_);
    sigaction(SIGQUIT, &ignore, &savedQuit_);
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child, &savedMask_);
  }
  ~WaitingSignals() {
    sigaction(SIGINT, &savedInt_, nullptr);
    sigaction(SIGQUIT, &savedQuit_, nullptr);
    sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
  }
  WaitingSignals(const WaitingSignals&) = delete;
  WaitingSignals& operator=(const WaitingSignals&) = delete;

  const sigset_t& saved_mask() const { return savedMask_; }

 private:
  struct sigaction savedInt_ {};
  struct sigaction savedQuit_ {};
  sigset_t savedMask_{};
};

// The child starts with default handling of the two signals and the mask the program had.
class SpawnAttributes {
 public:
  explicit SpawnAttributes(const sigset_t& mask) {
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setsigmask(&attributes_, &mask);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};
};

}  // namespace

ProgramRun spawn_and_wait(const std::string& path, const std::vector<std::string>& arguments,
                          const std::string& directory, int inputFd, int outputFd) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (inputFd != 0) posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
  if (outputFd != 1) posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());

  ProgramRun run;
  {
    WaitingSignals signals;
    SpawnAttributes attributes(signals.saved_mask());
    pid_t child = 0;
    run.spawnError =
        posix_spawn(&child, path.c_str(), &actions, attributes.get(), argv.data(), environ);
    if (run.spawnError == 0) {
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

CommandRun ProcessStarter::run_and_wait(const std::string& program,
                                        const std::vector<std::string>& arguments) {
  std::vector<std::string> argv;
  argv.reserve(arguments.size() + 1);
  argv.push_back(program);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const ProgramRun run = spawn_and_wait(program, argv);
  if (run.spawnError == 0) return {StartOutcome::started, run.exitStatus};
  return {run.spawnError == ENOMEM || run.spawnError == EAGAIN ? StartOutcome::out_of_memory
                                                               : StartOutcome::cannot_start};
}

}  // namespace mapbrowser

// posix_spawn reports a failed exec back to the caller, so a missing or non-executable program
// is told apart from one that ran and failed. While the child runs the parent ignores SIGINT and
// SIGQUIT unless it handles them itself, as system(3) does, so that Ctrl-C at the command
// reaches the command alone.
#include "host/posix/process_starter.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace mapbrowser {
namespace {

// The parent's signal state while a child runs; put back when it ends. A signal with a handler
// of the program's own keeps it: the browser tells the terminal's interrupts from those sent
// with kill itself, and the latter must still reach it while a game runs.
//
// A detached child has no terminal: Ctrl-Z typed meanwhile (the screen is the browser's, its
// terminal cooked for the moment) is no stop, and is dropped. A stop sent from outside is held
// until the child has ended, so that the browser never stops in the middle of its folder work.
class WaitingSignals {
 public:
  explicit WaitingSignals(bool detached) : detached_(detached) {
    ignore_if_default(SIGINT, savedInt_);
    ignore_if_default(SIGQUIT, savedQuit_);
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGCHLD);
    if (detached_) sigaddset(&held, SIGTSTP);
    sigprocmask(SIG_BLOCK, &held, &savedMask_);
  }
  ~WaitingSignals() {
    if (detached_) drop_typed_stop();
    sigaction(SIGINT, &savedInt_, nullptr);
    sigaction(SIGQUIT, &savedQuit_, nullptr);
    sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
  }
  WaitingSignals(const WaitingSignals&) = delete;
  WaitingSignals& operator=(const WaitingSignals&) = delete;

  const sigset_t& saved_mask() const { return savedMask_; }

 private:
  static void ignore_if_default(int signal, struct sigaction& saved) {
    sigaction(signal, nullptr, &saved);
    if (saved.sa_handler != SIG_DFL) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(signal, &ignore, nullptr);
  }

  // Takes a pending SIGTSTP; one that the terminal raised is dropped, one sent from outside is
  // raised again, to be taken when the mask is put back.
  static void drop_typed_stop() {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    siginfo_t info{};
    const timespec now{};
    if (sigtimedwait(&stop, &info, &now) == SIGTSTP && info.si_code != SI_KERNEL) raise(SIGTSTP);
  }

  bool detached_;
  struct sigaction savedInt_ {};
  struct sigaction savedQuit_ {};
  sigset_t savedMask_{};
};

// The child starts with default handling of the two signals and the mask the program had; a
// detached child in a session of its own with every signal blocked.
class SpawnAttributes {
 public:
  SpawnAttributes(const sigset_t& mask, bool detached) {
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (detached) {
      sigset_t all;
      sigfillset(&all);
      posix_spawnattr_setsigmask(&attributes_, &all);
      flags |= POSIX_SPAWN_SETSID;
    } else {
      posix_spawnattr_setsigmask(&attributes_, &mask);
    }
    posix_spawnattr_setflags(&attributes_, flags);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_{};
};

class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;

  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

ProgramRun run_spawned(const std::string& path, const std::vector<std::string>& arguments,
                       FileActions& actions, bool detached) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  ProgramRun run;
  WaitingSignals signals(detached);
  SpawnAttributes attributes(signals.saved_mask(), detached);
  pid_t child = 0;
  run.spawnError =
      posix_spawn(&child, path.c_str(), actions.get(), attributes.get(), argv.data(), environ);
  if (run.spawnError == 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  return run;
}

}  // namespace

ProgramRun spawn_and_wait(const std::string& path, const std::vector<std::string>& arguments,
                          const std::string& directory, int inputFd, int outputFd) {
  FileActions actions;
  if (inputFd != 0) posix_spawn_file_actions_adddup2(actions.get(), inputFd, 0);
  if (outputFd != 1) posix_spawn_file_actions_adddup2(actions.get(), outputFd, 1);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(actions.get(), directory.c_str());
  return run_spawned(path, arguments, actions, false);
}

ProgramRun spawn_detached_and_wait(const std::string& path,
                                   const std::vector<std::string>& arguments) {
  FileActions actions;
  posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
  return run_spawned(path, arguments, actions, true);
}

CommandRun ProcessStarter::run_and_wait(const std::string& program,
                                        const std::vector<std::string>& arguments,
                                        CommandKind kind) {
  std::vector<std::string> argv;
  argv.reserve(arguments.size() + 1);
  argv.push_back(program);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const ProgramRun run = kind == CommandKind::folder_work ? spawn_detached_and_wait(program, argv)
                                                          : spawn_and_wait(program, argv);
  if (run.spawnError == 0) return {StartOutcome::started, run.exitStatus};
  return {run.spawnError == ENOMEM || run.spawnError == EAGAIN ? StartOutcome::out_of_memory
                                                               : StartOutcome::cannot_start};
}

}  // namespace mapbrowser

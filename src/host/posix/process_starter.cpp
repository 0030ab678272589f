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

#include "host/posix/signals.h"

namespace mapbrowser {
namespace {

// The parent's signal state while a child runs; put back when it ends. A signal with a handler
// of the program's own keeps it: the browser tells the terminal's interrupts from those sent
// with kill itself, and the latter must still reach it while a game runs.
//
// While a detached child runs, a stop is held until it has ended, so that the browser never
// stops in the middle of its folder work; the signal policy then tells a typed Ctrl-Z (no stop)
// from a stop sent from outside.
class WaitingSignals {
 public:
  explicit WaitingSignals(bool detached) {
    ignore_if_default(SIGINT, savedInt_);
    ignore_if_default(SIGQUIT, savedQuit_);
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGCHLD);
    if (detached) sigaddset(&held, SIGTSTP);
    sigprocmask(SIG_BLOCK, &held, &savedMask_);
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
  static void ignore_if_default(int signal, struct sigaction& saved) {
    sigaction(signal, nullptr, &saved);
    if (saved.sa_handler != SIG_DFL) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(signal, &ignore, nullptr);
  }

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

// What a terminal sends its foreground process group, and its hang-up. A detached child ignores
// them from before it leaves the group: one that came while it was being made (a key typed at
// that moment) is dropped, instead of waiting, blocked, for the first program of the command
// that unblocks signals (a shell script as the interpreter does while it waits for a child).
constexpr int terminal_signals[] = {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGHUP};

// The child's side of fork_detached; only async-signal-safe calls. A failed start is written
// to `report` as an errno.
[[noreturn]] void become_detached(const char* path, char* const argv[], int report) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int signal : terminal_signals) sigaction(signal, &ignore, nullptr);
  setsid();
  const int input = ::open("/dev/null", O_RDONLY);
  if (input >= 0 && (input == 0 || dup2(input, 0) == 0)) execve(path, argv, environ);
  const int error = errno;
  (void)!::write(report, &error, sizeof error);
  _exit(127);
}

// Starts the detached child: a session of its own, the terminal's signals ignored, every other
// signal blocked, standard input from /dev/null. fork, not posix_spawn, because only a child of
// our own can ignore signals before it leaves the process group. Returns its pid, or -1 with
// the errno of the failed start in `startError`.
pid_t fork_detached(const char* path, char* const argv[], int& startError) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    startError = errno;
    return -1;
  }
  sigset_t all;
  sigset_t saved;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &saved);  // no handler of ours may run in the child
  const pid_t child = fork();
  if (child == 0) become_detached(path, argv, report[1]);
  const int forkError = errno;
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    startError = forkError;
    return -1;
  }
  // The report's write end closes at the exec: no bytes say that the program started.
  int error = 0;
  ssize_t got = 0;
  while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (got != sizeof error) {
    startError = 0;
    return child;
  }
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  startError = error;
  return -1;
}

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

// Starts the program and waits for it: with the file actions of an attached child, or detached
// when there are none.
ProgramRun run_started(const std::string& path, const std::vector<std::string>& arguments,
                       FileActions* attached) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  ProgramRun run;
  WaitingSignals signals(attached == nullptr);
  pid_t child = 0;
  if (attached == nullptr) {
    child = fork_detached(path.c_str(), argv.data(), run.spawnError);
  } else {
    note_launch_running(true);
    SpawnAttributes attributes(signals.saved_mask());
    run.spawnError =
        posix_spawn(&child, path.c_str(), attached->get(), attributes.get(), argv.data(), environ);
  }
  if (run.spawnError == 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  note_launch_running(false);
  return run;
}

}  // namespace

ProgramRun spawn_and_wait(const std::string& path, const std::vector<std::string>& arguments,
                          const std::string& directory, int inputFd, int outputFd) {
  FileActions actions;
  if (inputFd != 0) posix_spawn_file_actions_adddup2(actions.get(), inputFd, 0);
  if (outputFd != 1) posix_spawn_file_actions_adddup2(actions.get(), outputFd, 1);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(actions.get(), directory.c_str());
  return run_started(path, arguments, &actions);
}

ProgramRun spawn_detached_and_wait(const std::string& path,
                                   const std::vector<std::string>& arguments) {
  return run_started(path, arguments, nullptr);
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

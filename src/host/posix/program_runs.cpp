// mapshell's program runs on Linux, and the browser's detached ones for its folder work.
// posix_spawn reports a failed exec back to the caller, so a missing or non-executable program
// is told apart from one that ran and failed. While the child runs the parent ignores SIGINT and
// SIGQUIT unless it handles them itself, as system(3) does, so that Ctrl-C at the command
// reaches the command alone.
#include "host/common/program_runs.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "host/posix/program_runs.h"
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

// What the detached child needs, made ready by the parent: the child shares the parent's memory
// until it execs, so it allocates nothing and only makes system calls.
struct DetachedStart {
  const char* path;
  char* const* argv;
  int input;      // /dev/null, opened by the parent
  int error = 0;  // the errno of a failed start, written by the child before it ends
};

// The child's side of start_detached, on a stack of its own while the parent waits.
int become_detached(void* argument) {
  auto& start = *static_cast<DetachedStart*>(argument);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (const int signal : terminal_signals) sigaction(signal, &ignore, nullptr);
  setsid();
  // The copy on 0 must stay open across the exec; the original closes there.
  const bool onInput = start.input == 0 ? fcntl(0, F_SETFD, 0) == 0 : dup2(start.input, 0) == 0;
  if (onInput) execve(start.path, start.argv, environ);
  start.error = errno;
  _exit(127);
}

// Starts the detached child: a session of its own, the terminal's signals ignored, every other
// signal blocked, standard input from /dev/null. A child of our own rather than posix_spawn,
// because only such a child can ignore signals before it leaves the process group; made as
// vfork makes one (no copy of the browser's memory, the parent waiting until the exec): the
// copy was about a third of what a start and wait cost. Returns its pid, or -1 with the errno
// of the failed start in `startError`.
pid_t start_detached(const char* path, char* const argv[], int& startError) {
  const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (input < 0) {
    startError = errno;
    return -1;
  }
  DetachedStart start{path, argv, input};
  // The child's stack; it only runs a few system calls, and one child is started at a time.
  constexpr std::size_t stack_size = 64 * 1024;
  alignas(16) static unsigned char stack[stack_size];
  sigset_t all;
  sigset_t saved;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, &saved);  // no handler of ours may run in the child
  const pid_t child =
      clone(become_detached, stack + stack_size, CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
  const int cloneError = errno;
  sigprocmask(SIG_SETMASK, &saved, nullptr);
  ::close(input);
  if (child < 0) {
    startError = cloneError;
    return -1;
  }
  if (start.error == 0) {
    startError = 0;
    return child;
  }
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  startError = start.error;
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
    child = start_detached(path.c_str(), argv.data(), run.startError);
  } else {
    note_launch_running(true);
    SpawnAttributes attributes(signals.saved_mask());
    run.startError =
        posix_spawn(&child, path.c_str(), attached->get(), attributes.get(), argv.data(), environ);
  }
  if (run.startError == 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  note_launch_running(false);
  return run;
}

}  // namespace

ProgramRun run_program_file(const std::string& path, const std::vector<std::string>& arguments,
                            const std::string& directory, int inputFd, int outputFd) {
  FileActions actions;
  if (inputFd != 0) posix_spawn_file_actions_adddup2(actions.get(), inputFd, 0);
  if (outputFd != 1) posix_spawn_file_actions_adddup2(actions.get(), outputFd, 1);
  if (!directory.empty()) posix_spawn_file_actions_addchdir_np(actions.get(), directory.c_str());
  return run_started(path, arguments, &actions);
}

ProgramRun run_detached(const std::string& path, const std::vector<std::string>& arguments) {
  return run_started(path, arguments, nullptr);
}

}  // namespace mapbrowser

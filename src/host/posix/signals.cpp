#include "host/posix/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <initializer_list>

#include "console/stop_request.h"

namespace mapbrowser {
namespace {

// Every signal whose default action ends the process, the real-time ones aside.
constexpr int ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                  SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                  SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                  SIGPROF, SIGIO,   SIGPWR,    SIGSYS};

// Globals because signal handlers reach them: only plain data, set while the terminal is raw.
volatile std::sig_atomic_t terminal_held = 0;
int held_input = -1;
int held_output = -1;
termios held_settings{};
// What the terminal writes to give itself back, copied here while it is raw.
char held_give_back[128];
std::size_t held_give_back_length = 0;
// The wake-up pipe: a handler writes a byte, the wait for a key watches the read end.
int wake_up_pipe[2] = {-1, -1};
volatile std::sig_atomic_t resized = 0;
// Set by the handlers of SIGTSTP and SIGCONT; followed at the next key wait or screen flush.
volatile std::sig_atomic_t stop_asked = 0;
volatile std::sig_atomic_t continued = 0;
// Set while a launched program has the terminal: the one time Ctrl-Z typed there is a stop.
volatile std::sig_atomic_t launch_running = 0;

void give_terminal_back_from_handler() {
  if (terminal_held == 0) return;
  terminal_held = 0;
  [[maybe_unused]] const ssize_t ignored =
      ::write(held_output, held_give_back, held_give_back_length);
  ::tcsetattr(held_input, TCSANOW, &held_settings);
}

void wake_the_wait() {
  if (wake_up_pipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(wake_up_pipe[1], &byte, 1);
  }
}

// The signals a fault of the program raises: they cannot be survived when the program raised
// them itself, so the terminal is given back in the handler and the signal takes its course.
bool is_fault_signal(int signal) {
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) {
    if (signal == fault) return true;
  }
  return false;
}

bool raised_by_the_program(const siginfo_t& info) {
  return info.si_code > 0 || info.si_pid == ::getpid();
}

// Every signal whose default action ends the process. Sent from outside, each ends the run as
// SIGTERM does: the folder put back, the terminal given back, 128 + the signal as the status.
void on_ending_signal(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  if (is_fault_signal(signal) && raised_by_the_program(*info)) {
    give_terminal_back_from_handler();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    errno = savedErrno;
    return;
  }
  // Ctrl-C or Ctrl-\ typed while the terminal was lent to a launch: meant for the launched
  // program. Nothing typed at the terminal ends the browser.
  if ((signal == SIGINT || signal == SIGQUIT) && info->si_code == SI_KERNEL) return;
  // A write of the program's own to a pipe that nobody reads, or past the limit of a file's
  // size (the notes' new file under ulimit -f): the write fails instead.
  if ((signal == SIGPIPE || signal == SIGXFSZ) && info->si_code == SI_USER &&
      info->si_pid == ::getpid()) {
    return;
  }
  note_stop_request(signal);
  wake_the_wait();
  errno = savedErrno;
}

// A stop asked for from outside. While the terminal is raw, the next key poll gives it back
// first; while it is the user's anyway (a launch), the program stops at once, with the game.
// Ctrl-Z typed at any other time (just as the terminal was handed over, or while the browser's
// own folder commands have it) is no stop key.
void on_stop_asked(int, siginfo_t* info, void*) {
  const int savedErrno = errno;
  const bool typed = info->si_code == SI_KERNEL;
  if (terminal_held != 0) {
    if (!typed) {
      stop_asked = 1;
      wake_the_wait();
    }
  } else if (!typed || launch_running != 0) {
    stop_here();
  }
  errno = savedErrno;
}

void on_continue(int) {
  const int savedErrno = errno;
  continued = 1;
  wake_the_wait();
  errno = savedErrno;
}

void on_resize(int) {
  const int savedErrno = errno;
  resized = 1;
  wake_the_wait();
  errno = savedErrno;
}

struct sigaction plain_handler(void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  return action;
}

// A handler that is told who sent the signal, and why.
struct sigaction informed_handler(void (*handler)(int, siginfo_t*, void*)) {
  struct sigaction action {};
  action.sa_sigaction = handler;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  return action;
}

void handle(int signal, const struct sigaction& action) {
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

namespace {

// The start's mask while the ending signals are held; whether they are.
sigset_t mask_before_hold;
bool ending_signals_held = false;

// The ending signals that come from outside; a fault of the program's own cannot wait.
sigset_t signals_to_hold() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : ending_signals) {
    if (!is_fault_signal(signal)) sigaddset(&set, signal);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
  return set;
}

}  // namespace

void hold_ending_signals() {
  const sigset_t held = signals_to_hold();
  ending_signals_held = ::sigprocmask(SIG_BLOCK, &held, &mask_before_hold) == 0;
}

void release_ending_signals() {
  if (!ending_signals_held) return;
  ending_signals_held = false;
  ::sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr);
}

void install_signal_policy() {
  if (wake_up_pipe[0] < 0) {
    if (::pipe2(wake_up_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_up_pipe[0] = wake_up_pipe[1] = -1;
  }
  handle(SIGWINCH, plain_handler(on_resize, SA_RESTART));
  // No restart: a blocking read of redirected input returns, so the request is seen.
  const struct sigaction ending = informed_handler(on_ending_signal);
  for (const int signal : ending_signals) handle(signal, ending);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) handle(signal, ending);
  handle(SIGTSTP, informed_handler(on_stop_asked));
  handle(SIGCONT, plain_handler(on_continue, 0));
  // The handlers are in place: what came while the signals were held (or blocked by whoever
  // started the program) reaches them now.
  ending_signals_held = false;
  sigset_t handled = signals_to_hold();
  for (const int signal : ending_signals) sigaddset(&handled, signal);
  ::sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

int wake_up_fd() {
  return wake_up_pipe[0];
}

void drain_wake_ups() {
  if (wake_up_pipe[0] < 0) return;
  char buffer[64];
  while (::read(wake_up_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

bool resize_noted() {
  return resized != 0;
}

void note_resize() {
  resized = 1;
}

bool take_resize() {
  if (resized == 0) return false;
  resized = 0;
  drain_wake_ups();
  return true;
}

bool stop_or_continue_noted() {
  return stop_asked != 0 || continued != 0;
}

bool take_stop_asked() {
  if (stop_asked == 0) return false;
  stop_asked = 0;
  return true;
}

bool take_continued() {
  if (continued == 0) return false;
  continued = 0;
  return true;
}

void stop_here() {
  struct sigaction stopping {};
  stopping.sa_handler = SIG_DFL;
  sigemptyset(&stopping.sa_mask);
  struct sigaction saved {};
  ::sigaction(SIGTSTP, &stopping, &saved);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigset_t savedMask;
  ::sigprocmask(SIG_UNBLOCK, &stop, &savedMask);
  ::kill(::getpid(), SIGTSTP);
  ::sigprocmask(SIG_SETMASK, &savedMask, nullptr);
  ::sigaction(SIGTSTP, &saved, nullptr);
}

void hold_terminal(int inputFd, int outputFd, const termios& userSettings,
                   std::string_view giveBack) {
  terminal_held = 0;
  held_input = inputFd;
  held_output = outputFd;
  held_settings = userSettings;
  held_give_back_length = std::min(giveBack.size(), sizeof held_give_back);
  std::copy_n(giveBack.data(), held_give_back_length, held_give_back);
  terminal_held = 1;
}

void release_terminal() {
  terminal_held = 0;
}

void note_launch_running(bool running) {
  launch_running = running ? 1 : 0;
}

}  // namespace mapbrowser

#include "host/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "console/stop_request.h"

namespace mapbrowser {
namespace {

constexpr std::string_view alt_sends_escape_on = "\x1b[?1036h";
constexpr std::string_view alt_sends_escape_off = "\x1b[?1036l";
constexpr std::string_view cursor_question = "\x1b[6n";

// Every signal whose default action ends the process, the real-time ones aside.
constexpr int ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                  SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                  SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                  SIGPROF, SIGIO,   SIGPWR,    SIGSYS};

// What a signal handler needs to give the terminal back: only plain data, set while raw.
volatile std::sig_atomic_t emergency_active = 0;
int emergency_input = -1;
int emergency_output = -1;
termios emergency_settings{};
volatile std::sig_atomic_t emergency_xterm_modes = 0;
// The signal handlers' self-pipe: a handler writes a byte, wait() watches the read end.
int resize_pipe[2] = {-1, -1};
volatile std::sig_atomic_t resized = 0;
// Set by the handlers of SIGTSTP and SIGCONT; followed at the next key wait or screen flush.
volatile std::sig_atomic_t stop_asked = 0;
volatile std::sig_atomic_t continued = 0;

void give_terminal_back_from_handler() {
  if (emergency_active == 0) return;
  emergency_active = 0;
  // Colours reset, the cursor below the screen and shown, Alt as before, the user's settings.
  static constexpr char reset[] = "\x1b[0m\x1b[25;1H\r\n\x1b[?25h\x1b[?1036l";
  // Without xterm's modes the last one is left out.
  const std::size_t length = sizeof reset - 1 - (emergency_xterm_modes != 0 ? 0 : 8);
  [[maybe_unused]] const ssize_t ignored = ::write(emergency_output, reset, length);
  ::tcsetattr(emergency_input, TCSANOW, &emergency_settings);
}

void wake_the_wait() {
  if (resize_pipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(resize_pipe[1], &byte, 1);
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
  // A write of the program's own to a pipe that nobody reads: the write fails instead.
  if (signal == SIGPIPE && info->si_code == SI_USER && info->si_pid == ::getpid()) return;
  note_stop_request(signal);
  wake_the_wait();
  errno = savedErrno;
}

// Stops the program here with SIGTSTP's own action, so that the shell reports it as stopped;
// returns when it is continued.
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

// A stop asked for from outside. While the terminal is raw, the next key poll gives it back
// first; while it is the user's anyway (a launch), the program stops at once, with the game.
// Ctrl-Z typed just as the terminal was handed over is no stop key.
void on_stop_asked(int, siginfo_t* info, void*) {
  const int savedErrno = errno;
  if (emergency_active != 0) {
    if (info->si_code != SI_KERNEL) {
      stop_asked = 1;
      wake_the_wait();
    }
  } else {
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

void drain_resize_pipe() {
  if (resize_pipe[0] < 0) return;
  char buffer[64];
  while (::read(resize_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

int milliseconds_until(std::optional<KeyClock::time_point> deadline) {
  if (!deadline) return -1;
  const auto left = *deadline - KeyClock::now();
  if (left <= KeyClock::duration::zero()) return 0;
  // Rounded up, so that the wait never ends just before the deadline.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace

std::unique_ptr<Terminal> Terminal::open_controlling() {
  const bool inputIsTerminal = ::isatty(0) != 0;
  const bool outputIsTerminal = ::isatty(1) != 0;
  int tty = -1;
  if (!inputIsTerminal || !outputIsTerminal)
    tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  const int input = inputIsTerminal ? 0 : tty >= 0 ? tty : -1;
  const int output = outputIsTerminal ? 1 : tty >= 0 ? tty : -1;
  if (input < 0 || output < 0) {
    if (tty >= 0) ::close(tty);
    return nullptr;
  }
  return std::make_unique<Terminal>(input, output, tty);
}

Terminal::Terminal(int inputFd, int outputFd, int ownedFd)
    : input_(inputFd), output_(outputFd), owned_(ownedFd) {}

Terminal::~Terminal() {
  if (raw_) leave_raw();
  if (owned_ >= 0) ::close(owned_);
}

void Terminal::enter_raw() {
  if (raw_) return;
  termios current{};
  if (::tcgetattr(input_, &current) == 0) {
    saved_ = current;
    haveSaved_ = true;
    rawSettings_ = current;
    rawSettings_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    rawSettings_.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    rawSettings_.c_cc[VMIN] = 1;
    rawSettings_.c_cc[VTIME] = 0;
    emergency_input = input_;
    emergency_output = output_;
    emergency_settings = saved_;
    emergency_xterm_modes = xtermModes_ ? 1 : 0;
    emergency_active = 1;
    ::tcsetattr(input_, TCSANOW, &rawSettings_);
  }
  raw_ = true;
  if (xtermModes_) write_all(alt_sends_escape_on);
}

void Terminal::leave_raw() {
  if (!raw_) return;
  if (xtermModes_) write_all(alt_sends_escape_off);
  // A signal during the drain must not leave the terminal raw.
  while (haveSaved_ && ::tcsetattr(input_, TCSADRAIN, &saved_) != 0 && errno == EINTR) {
  }
  emergency_active = 0;
  raw_ = false;
}

void Terminal::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(output_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      pollfd watch{output_, POLLOUT, 0};
      ::poll(&watch, 1, 100);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal is gone; nothing can be shown any more
    }
  }
}

void Terminal::read_input() {
  if (inputEnded_) return;
  for (;;) {
    pollfd watch{input_, POLLIN, 0};
    const int ready = ::poll(&watch, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    char buffer[4096];
    const ssize_t got = ::read(input_, buffer, sizeof buffer);
    if (got > 0) {
      decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)), KeyClock::now());
    } else if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
      continue;
    } else {
      inputEnded_ = true;  // read 0 or EIO: the terminal hung up
      return;
    }
  }
}

void Terminal::wait(std::optional<KeyClock::time_point> deadline) {
  if (inputEnded_) return;
  pollfd watch[2] = {{input_, POLLIN, 0}, {resize_pipe[0], POLLIN, 0}};
  const nfds_t count = resize_pipe[0] >= 0 ? 2 : 1;
  follow_stop_and_continue();
  if (resized != 0) return;
  const int ready = ::poll(watch, count, milliseconds_until(deadline));
  if (ready > 0 && count == 2 && (watch[1].revents & POLLIN) != 0) drain_resize_pipe();
}

std::optional<CursorPosition> Terminal::ask_cursor() {
  decoder_.expect_cursor_answer(KeyClock::now());
  write_all(cursor_question);
  const auto deadline = KeyClock::now() + answer_timeout;
  // Earlier questions that went unanswered may be answered first; the last answer is this one's.
  std::optional<CursorPosition> answer = await_cursor_answers(deadline);
  if (auto got = decoder_.take_cursor_answer()) answer = got;
  if (answer) answered_ = true;
  return answer;
}

std::optional<CursorPosition> Terminal::await_cursor_answers(KeyClock::time_point deadline) {
  std::optional<CursorPosition> answer;
  while (decoder_.cursor_question_outstanding() && !inputEnded_) {
    const int left = milliseconds_until(deadline);
    if (left == 0) break;
    pollfd watch{input_, POLLIN, 0};
    if (::poll(&watch, 1, left) < 0 && errno != EINTR) break;
    read_input();
    if (auto got = decoder_.take_cursor_answer()) answer = got;
  }
  return answer;
}

void Terminal::drain_input() {
  if (!raw_) return;
  ask_cursor();
  // Over a slow link the answers to this and earlier questions may still be on their way; once
  // the terminal is cooked they would be echoed and typed at the user's shell. A terminal that
  // has answered before answers these too, so they are waited for as long as a question lives.
  if (answered_) await_cursor_answers(decoder_.question_expiry());
  read_input();
  decoder_.discard_pending();
}

TerminalSize Terminal::size() const {
  winsize size{};
  if (::ioctl(output_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) {
    return {screen_rows, screen_columns};  // no size known: assume the screen fits
  }
  return {size.ws_row, size.ws_col};
}

bool Terminal::follow_stop_and_continue() {
  if (stop_asked == 0 && continued == 0) return false;
  if (stop_asked != 0) {
    stop_asked = 0;
    const bool wasRaw = raw_;
    // The user's shell gets the terminal as the user set it, its cursor below the screen.
    if (wasRaw) {
      write_all("\x1b[0m\x1b[25;1H\r\n\x1b[?25h");
      leave_raw();
    }
    stop_here();
    if (wasRaw) enter_raw();
  }
  continued = 0;
  // The shell had the terminal while the program was stopped, whatever stopped it.
  if (raw_ && haveSaved_) ::tcsetattr(input_, TCSANOW, &rawSettings_);
  // Drawn whole again at the next flush, as after a change of size.
  resized = 1;
  return true;
}

bool Terminal::take_resize() {
  if (resized == 0) return false;
  resized = 0;
  drain_resize_pipe();
  return true;
}

void Terminal::install_signal_handlers() {
  if (resize_pipe[0] < 0) {
    if (::pipe2(resize_pipe, O_CLOEXEC | O_NONBLOCK) != 0) resize_pipe[0] = resize_pipe[1] = -1;
  }
  struct sigaction resize {};
  resize.sa_handler = on_resize;
  resize.sa_flags = SA_RESTART;
  sigemptyset(&resize.sa_mask);
  ::sigaction(SIGWINCH, &resize, nullptr);

  // No restart: a blocking read of redirected input returns, so the request is seen.
  struct sigaction ending {};
  ending.sa_sigaction = on_ending_signal;
  ending.sa_flags = SA_SIGINFO;
  sigemptyset(&ending.sa_mask);
  for (const int signal : ending_signals) ::sigaction(signal, &ending, nullptr);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) ::sigaction(signal, &ending, nullptr);

  struct sigaction stop {};
  stop.sa_sigaction = on_stop_asked;
  stop.sa_flags = SA_SIGINFO;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, nullptr);

  struct sigaction resume {};
  resume.sa_handler = on_continue;
  sigemptyset(&resume.sa_mask);
  ::sigaction(SIGCONT, &resume, nullptr);
}

}  // namespace mapbrowser

#include "host/terminal.h"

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

// What a signal handler needs to give the terminal back: only plain data, set while raw.
volatile std::sig_atomic_t emergency_active = 0;
int emergency_input = -1;
int emergency_output = -1;
termios emergency_settings{};
volatile std::sig_atomic_t emergency_xterm_modes = 0;
// The resize signal's self-pipe: the handler writes a byte, wait() watches the read end.
int resize_pipe[2] = {-1, -1};
volatile std::sig_atomic_t resized = 0;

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

void on_fatal_signal(int signal) {
  give_terminal_back_from_handler();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// A hang-up or a request to terminate: noted for the next key poll, which puts the folder
// back and gives the terminal back in order. The wake-up byte ends a wait at once.
void on_stop_signal(int signal) {
  const int savedErrno = errno;
  note_stop_request(signal);
  if (resize_pipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(resize_pipe[1], &byte, 1);
  }
  errno = savedErrno;
}

void on_resize(int) {
  const int savedErrno = errno;
  resized = 1;
  if (resize_pipe[1] >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(resize_pipe[1], &byte, 1);
  }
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
    termios raw = current;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    emergency_input = input_;
    emergency_output = output_;
    emergency_settings = saved_;
    emergency_xterm_modes = xtermModes_ ? 1 : 0;
    emergency_active = 1;
    ::tcsetattr(input_, TCSANOW, &raw);
  }
  raw_ = true;
  if (xtermModes_) write_all(alt_sends_escape_on);
}

void Terminal::leave_raw() {
  if (!raw_) return;
  if (xtermModes_) write_all(alt_sends_escape_off);
  if (haveSaved_) ::tcsetattr(input_, TCSADRAIN, &saved_);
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
  if (resized != 0) return;
  const int ready = ::poll(watch, count, milliseconds_until(deadline));
  if (ready > 0 && count == 2 && (watch[1].revents & POLLIN) != 0) drain_resize_pipe();
}

std::optional<CursorPosition> Terminal::ask_cursor() {
  decoder_.expect_cursor_answer(KeyClock::now());
  write_all(cursor_question);
  const auto deadline = KeyClock::now() + answer_timeout;
  std::optional<CursorPosition> answer;
  // Earlier questions that went unanswered may be answered first; the last answer is this one's.
  while (decoder_.cursor_question_outstanding() && !inputEnded_) {
    const int left = milliseconds_until(deadline);
    if (left == 0) break;
    pollfd watch{input_, POLLIN, 0};
    if (::poll(&watch, 1, left) < 0 && errno != EINTR) break;
    read_input();
    if (auto got = decoder_.take_cursor_answer()) answer = got;
  }
  if (auto got = decoder_.take_cursor_answer()) answer = got;
  return answer;
}

void Terminal::drain_input() {
  if (!raw_) return;
  ask_cursor();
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
  struct sigaction stop {};
  stop.sa_handler = on_stop_signal;
  sigemptyset(&stop.sa_mask);
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &stop, nullptr);

  struct sigaction fatal {};
  fatal.sa_handler = on_fatal_signal;
  fatal.sa_flags = SA_RESETHAND;
  sigemptyset(&fatal.sa_mask);
  for (const int signal : {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    ::sigaction(signal, &fatal, nullptr);
  }
}

}  // namespace mapbrowser

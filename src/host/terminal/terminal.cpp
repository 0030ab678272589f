#include "host/terminal/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/stop_request.h"
#include "host/common/streams.h"
#include "host/posix/signals.h"
#include "host/posix/terminal_line_ends.h"

namespace mapbrowser {
namespace {

constexpr std::string_view alt_sends_escape_on = "\x1b[?1036h";
constexpr std::string_view alt_sends_escape_off = "\x1b[?1036l";
// Colours reset, the cursor below the screen and shown: where the user's shell goes on.
constexpr std::string_view screen_given_back = "\x1b[0m\x1b[25;1H\r\n\x1b[?25h";
constexpr std::string_view cursor_question = "\x1b[6n";
// The cell's size and the text area's in pixels, then the primary device attributes, which
// every terminal of the xterm kind answers, and answers last.
constexpr std::string_view pixel_sizes_query = "\x1b[16t\x1b[14t\x1b[c";
// How long the writes made while ending may wait, in all, for a terminal that takes nothing.
constexpr std::chrono::seconds ending_writes_wait{1};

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
  send_queued();
  if (endingOutput_ >= 0) ::close(endingOutput_);
  if (owned_ >= 0) ::close(owned_);
}

void Terminal::enter_raw() {
  if (raw_ && outputLent_ && haveSaved_) ::tcsetattr(input_, TCSADRAIN, &rawSettings_);
  outputLent_ = false;
  if (raw_) return;
  termios current{};
  if (::tcgetattr(input_, &current) == 0) {
    saved_ = current;
    haveSaved_ = true;
    rawSettings_ = current;
    rawSettings_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
    rawSettings_.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    // Every byte goes out as written: the screen's line ends are CR LF already.
    rawSettings_.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    rawSettings_.c_cc[VMIN] = 1;
    rawSettings_.c_cc[VTIME] = 0;
    // A fault gives the terminal back as a stop does: the screen, then the modes.
    hold_terminal(input_, output_, saved_, std::string(screen_given_back).append(modes_off()));
    ::tcsetattr(input_, TCSANOW, &rawSettings_);
  }
  raw_ = true;
  if (xtermModes_) queue(alt_sends_escape_on);
}

void Terminal::lend_output_only() {
  // What the program wrote reaches the terminal before the borrower's output does.
  send_queued();
  if (!raw_ || !haveSaved_) return;
  termios lent = rawSettings_;
  lent.c_oflag = saved_.c_oflag;
  ::tcsetattr(input_, TCSADRAIN, &lent);
  outputLent_ = true;
}

void Terminal::leave_raw() {
  outputLent_ = false;
  if (!raw_) {
    send_queued();
    return;
  }
  queue(modes_off());
  send_queued();
  // A signal during the drain must not leave the terminal raw.
  while (haveSaved_ && ::tcsetattr(input_, TCSADRAIN, &saved_) != 0 && errno == EINTR) {
  }
  release_terminal();
  raw_ = false;
}

void Terminal::write_all(std::string_view bytes) {
  std::string joined;
  if (!queued_.empty()) {
    joined.swap(queued_);
    joined.append(bytes);
    bytes = joined;
  }
  if (bytes.empty()) return;
  if (stop_request() != 0) {
    write_while_ending(bytes);
    return;
  }
  // A terminal that is gone shows nothing any more: what could not be written is dropped.
  write_whole(output_, bytes);
}

void Terminal::write_while_ending(std::string_view bytes) {
  if (!endingDeadline_) {
    endingDeadline_ = KeyClock::now() + ending_writes_wait;
    // The terminal opened once more, not blocking: the flags of the output's own descriptor
    // are shared with the user's shell, which must not find it non-blocking.
    char name[256];
    if (::ttyname_r(output_, name, sizeof name) == 0) {
      endingOutput_ = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
  }
  if (endingOutput_ < 0) {
    write_whole(output_, bytes);
    return;
  }
  std::string terminalBytes;
  bytes = bytes_for_stream(output_, bytes, terminalBytes);
  while (!bytes.empty()) {
    const ssize_t written = ::write(endingOutput_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written == 0 || errno != EAGAIN) return;  // the terminal is gone
    const int left = milliseconds_until(endingDeadline_);
    if (left == 0) return;  // not taken in time: dropped
    pollfd watch{endingOutput_, POLLOUT, 0};
    ::poll(&watch, 1, left);
  }
}

void Terminal::read_input() {
  if (inputEnded_) return;
  // Keys typed ahead past the decoder's few wait in the kernel: a paste or a key held down costs
  // no memory here, and the terminal's writer waits while the kernel's buffer is full.
  while (decoder_.has_room()) {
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

void Terminal::discard_input() {
  // However much was typed ahead, a few keys at a time.
  do {
    decoder_.discard_pending();
    read_input();
  } while (!decoder_.has_room());
  decoder_.discard_pending();
}

void Terminal::wait(std::optional<KeyClock::time_point> deadline) {
  // Everything written shows while the program waits.
  send_queued();
  if (inputEnded_) return;
  pollfd watch[2] = {{input_, POLLIN, 0}, {wake_up_fd(), POLLIN, 0}};
  const nfds_t count = wake_up_fd() >= 0 ? 2 : 1;
  follow_stop_and_continue();
  if (resize_noted()) return;
  const int ready = ::poll(watch, count, milliseconds_until(deadline));
  if (ready > 0 && count == 2 && (watch[1].revents & POLLIN) != 0) drain_wake_ups();
}

std::optional<CursorPosition> Terminal::ask_cursor() {
  decoder_.expect_cursor_answer(KeyClock::now());
  write_all(cursor_question);
  const auto deadline = KeyClock::now() + answer_timeout;
  // Earlier questions that went unanswered may be answered first; the last answer is this one's.
  std::optional<CursorPosition> answer = wait_for_cursor_answers(deadline);
  if (auto got = decoder_.take_cursor_answer()) answer = got;
  if (answer) answered_ = true;
  return answer;
}

std::optional<CursorPosition> Terminal::wait_for_cursor_answers(KeyClock::time_point deadline) {
  std::optional<CursorPosition> answer;
  // Keys typed ahead that fill the decoder stand before the answer: it comes later, as an
  // answer still (the question stays outstanding for its lifetime), never as a key.
  while (decoder_.cursor_question_outstanding() && !inputEnded_ && decoder_.has_room()) {
    const int left = milliseconds_until(deadline);
    if (left == 0) break;
    pollfd watch{input_, POLLIN, 0};
    if (::poll(&watch, 1, left) < 0 && errno != EINTR) break;
    read_input();
    if (auto got = decoder_.take_cursor_answer()) answer = got;
  }
  return answer;
}

ImageAnswers Terminal::ask_image_support() {
  // A one-pixel query image that a terminal with the kitty protocol answers with OK (and does
  // not keep), the largest sixel image (xterm refuses a larger one whole), then the sizes.
  return ask_image_query("\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[?2;4;0S" +
                         std::string(pixel_sizes_query));
}

ImageAnswers Terminal::ask_pixel_sizes() {
  // What is left over answered an earlier question, asked before the change: it is not this
  // one's answer.
  read_input();
  decoder_.take_image_answers();
  return ask_image_query(pixel_sizes_query);
}

ImageAnswers Terminal::ask_image_query(std::string_view query) {
  write_all(query);
  const auto deadline = KeyClock::now() + answer_timeout;
  // Answers that came before are this question's too (no other asks for them), unless the
  // caller has thrown them away.
  ImageAnswers answers;
  const auto take_answers = [&] { answers.take_in(decoder_.take_image_answers()); };
  read_input();
  take_answers();
  while (!answers.deviceAttributes && !inputEnded_ && decoder_.has_room()) {
    const int left = milliseconds_until(deadline);
    if (left == 0) break;
    pollfd watch{input_, POLLIN, 0};
    if (::poll(&watch, 1, left) < 0 && errno != EINTR) break;
    read_input();
    take_answers();
  }
  return answers;
}

void Terminal::drain_input() {
  if (!raw_) return;
  // Keys typed ahead stand before the answers.
  discard_input();
  ask_cursor();
  // Over a slow link the answers to this and earlier questions may still be on their way; once
  // the terminal is cooked they would be echoed and typed at the user's shell. A terminal that
  // has answered before answers these too, so they are waited for as long as a question lives.
  if (answered_) wait_for_cursor_answers(decoder_.question_expiry());
  discard_input();
}

TerminalSize Terminal::size() const {
  winsize size{};
  if (::ioctl(output_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0) {
    return {screen_rows, screen_columns};  // no size known: assume the screen fits
  }
  return {size.ws_row, size.ws_col, size.ws_xpixel, size.ws_ypixel};
}

bool Terminal::follow_stop_and_continue() {
  if (!stop_or_continue_noted()) return false;
  if (take_stop_asked()) {
    const bool wasRaw = raw_;
    // The user's shell gets the terminal as the user set it, its cursor below the screen.
    if (wasRaw) {
      if (beforeStop_) beforeStop_();
      write_all(screen_given_back);
      leave_raw();
    }
    stop_here();
    if (wasRaw) enter_raw();
  }
  take_continued();
  // The shell had the terminal while the program was stopped, whatever stopped it.
  if (raw_ && haveSaved_) ::tcsetattr(input_, TCSANOW, &rawSettings_);
  // Drawn whole again at the next flush, as after a change of size.
  note_resize();
  return true;
}

std::string_view Terminal::modes_off() const {
  return xtermModes_ ? alt_sends_escape_off : std::string_view();
}

bool Terminal::take_resize() {
  return mapbrowser::take_resize();
}

}  // namespace mapbrowser

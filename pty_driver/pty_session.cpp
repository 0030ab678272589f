// The pseudo-terminal driver: start, stamped reads, bytes and keys typed, screen reads, exit.
#include "pty_driver/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "console/cp437.h"

// A child program runs on a pseudo-terminal whose master side is held here. Its output is fed to a
// libvterm screen, and what libvterm says back goes to the program as typed input. There is no
// reading thread: bytes reach the screen only inside calls that come down to read_once, so the
// screen getters show the state after the last read. The constructor starts the program; the
// waiting calls then read while they wait. After hang_up the master is -1 and reads and sends do
// nothing, while the screen can still be looked at. exit_code has a value only once wait_exit has
// collected the child.
extern char** environ;

namespace mapbrowser::testing {
namespace {

// ANSI colour order to PC colour order (the same permutation both ways).
constexpr int ansi_to_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Default colours become 7 on 0. For the first 16 indexed colours the low three bits are permuted
// and the bright bit is kept: index 9 gives ansi_to_pc[1] | 8, which is 12. Other indexed colours
// and true colours have no PC number and give -1.
int pc_colour(const VTermColor& colour, bool foreground) {
  if (foreground && VTERM_COLOR_IS_DEFAULT_FG(&colour)) return 7;
  if (!foreground && VTERM_COLOR_IS_DEFAULT_BG(&colour)) return 0;
  if (VTERM_COLOR_IS_INDEXED(&colour) && colour.indexed.idx < 16) {
    return ansi_to_pc[colour.indexed.idx & 7] + (colour.indexed.idx & 8);
  }
  return -1;
}

// Packed with red highest: red 1, green 2, blue 3 give 0x010203. An indexed colour gives -1, which
// no packed colour can equal.
int rgb_colour(const VTermColor& colour) {
  if (!VTERM_COLOR_IS_RGB(&colour)) return -1;
  return (colour.rgb.red << 16) | (colour.rgb.green << 8) | colour.rgb.blue;
}

std::string utf8(char32_t c) {
  std::string out;
  cp437::append_utf8(out, c);
  return out;
}

// The colour's meaningful bytes only: an indexed colour leaves the rest of the union unset.
void append_colour(std::string& out, const VTermColor& colour) {
  // The type byte comes first so that an indexed colour and a true colour never compare equal by
  // their numbers alone.
  out += static_cast<char>(colour.type);
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    out += static_cast<char>(colour.indexed.idx);
  } else {
    out += static_cast<char>(colour.rgb.red);
    out += static_cast<char>(colour.rgb.green);
    out += static_cast<char>(colour.rgb.blue);
  }
}

// Reads errno, so it must be called before any clean-up call that could change it.
std::runtime_error system_error(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// The environment of the child, built before fork so that the child only calls exec.
std::vector<std::string> child_environment(const PtyOptions& options,
                                           const std::string& stateFolder) {
  std::vector<std::pair<std::string, std::string>> additions = options.environment;
  std::vector<std::string> unset = options.unset;
  auto named = [&](std::string_view wanted) {
    return std::any_of(additions.begin(), additions.end(),
                       [wanted](const auto& entry) { return entry.first == wanted; }) ||
           std::find(options.unset.begin(), options.unset.end(), wanted) != options.unset.end();
  };
  if (!named("TERM")) additions.emplace_back("TERM", "xterm-256color");
  if (!named("LC_ALL") && !named("LC_CTYPE") && !named("LANG")) {
    unset.emplace_back("LC_ALL");
    additions.emplace_back("LC_CTYPE", "C.UTF-8");
  }
  if (!named("COLORTERM")) unset.emplace_back("COLORTERM");
  if (!stateFolder.empty()) {
    additions.emplace_back("XDG_STATE_HOME", stateFolder);
  } else if (!named("XDG_STATE_HOME") && !named("MAPBROWSER_NO_STATE")) {
    additions.emplace_back("MAPBROWSER_NO_STATE", "1");
  }
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    bool dropped = std::find(unset.begin(), unset.end(), name) != unset.end();
    for (const auto& addition : additions) dropped = dropped || addition.first == name;
    if (!dropped) result.emplace_back(text);
  }
  for (const auto& [name, value] : additions) result.push_back(name + "=" + value);
  return result;
}

// A new folder for the state of the program run in a session, unless the options say where the
// program keeps its state or that it keeps none; empty then, and when none can be made (the
// program is then told to keep none).
std::string session_state_folder(const PtyOptions& options) {
  for (const std::string_view name : {"XDG_STATE_HOME", "MAPBROWSER_NO_STATE"}) {
    if (std::any_of(options.environment.begin(), options.environment.end(),
                    [name](const auto& entry) { return entry.first == name; }) ||
        std::find(options.unset.begin(), options.unset.end(), name) != options.unset.end()) {
      return {};
    }
  }
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern = temporary != nullptr && *temporary == '/' ? temporary : "/tmp";
  pattern += "/pty-session-state-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// A name without a slash is looked up in PATH here, before fork, as a shell would; a name
// found nowhere is left as it is, and exec then fails in the child (exit code 127).
std::string resolve_program(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    // An empty entry between two colons means the current directory: "/a::/b" tries /a, then ".",
    // then /b.
    const std::string folder(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return program;
}

// Whether the process's main thread is blocked in poll without a timeout: /proc/PID/syscall
// gives the call's number and its arguments, or "running".
bool blocked_in_poll_without_deadline(pid_t pid) {
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  unsigned long long fds = 0, count = 0, timeout = 0;
  if (!(call >> number >> std::hex >> fds >> count >> timeout)) return false;
#ifdef SYS_poll
  // The timeout is an int: -1 is no deadline.
  if (number == SYS_poll) return static_cast<int>(timeout) < 0;
#endif
  // ppoll's timeout is a pointer: null is no deadline.
  return number == SYS_ppoll && timeout == 0;
}

}  // namespace

PtySession::PtySession(const PtyOptions& options)
    : rows_(options.rows), columns_(options.columns), answerDelay_(options.answerDelay) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    const std::runtime_error error = system_error("no pseudo-terminal");
    if (master_ >= 0) ::close(master_);
    throw error;
  }
  const std::string slaveName = ::ptsname(master_);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  size.ws_xpixel = static_cast<unsigned short>(options.pixelWidth);
  size.ws_ypixel = static_cast<unsigned short>(options.pixelHeight);
  ::ioctl(master_, TIOCSWINSZ, &size);
  if (::tcgetattr(master_, &settingsAtStart_) != 0) {
    const std::runtime_error error = system_error("the terminal's settings");
    ::close(master_);
    throw error;
  }

  // The terminal is ready before the program starts, so that nothing waits on it once the
  // program's first output comes (the benchmark times that output from the fork).
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &PtySession::output_callback, this);
  screen_ = vterm_obtain_screen(vterm_);
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = [](VTermProp property, VTermValue* value, void* user) {
      return PtySession::property_callback(property, value, user);
    };
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  std::vector<std::string> arguments{resolve_program(options.program)};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  stateFolder_ = session_state_folder(options);
  std::vector<std::string> environment = child_environment(options, stateFolder_);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  started_ = Clock::now();
  execCalled_ = started_;
  lastOutput_ = started_;
  pid_ = ::fork();
  if (pid_ < 0) {
    const std::runtime_error error = system_error("fork");
    ::close(master_);
    vterm_free(vterm_);
    if (!stateFolder_.empty()) ::rmdir(stateFolder_.c_str());
    throw error;
  }
  if (pid_ == 0) {
    // The child: a session of its own with the terminal as its controlling terminal.
    ::setsid();
    const int slave = ::open(slaveName.c_str(), O_RDWR);
    if (slave < 0) ::_exit(126);
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    if (slave > 2) ::close(slave);
    // The program starts with the three standard descriptors only, as from a login shell,
    // whatever this process inherited.
    ::close_range(3, ~0U, 0);
    signal(SIGPIPE, SIG_DFL);
    if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) {
      ::_exit(126);
    }
    // Traced, the child stops with SIGTRAP once exec has loaded the program.
    if (options.clockExec && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  if (options.clockExec) take_exec_stop();
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

// The clock is read while the child is stopped at its exec, before its first instruction, and
// the child is let go at once: what comes after is the program's own work, however long this
// process took to see the stop. A failed exec ends the child without the stop.
void PtySession::take_exec_stop() {
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) return;
  }
  if (WIFEXITED(status) || WIFSIGNALED(status)) {
    exited_ = true;
    status_ = status;
    return;
  }
  const bool atExec = WIFSTOPPED(status) && WSTOPSIG(status) == SIGTRAP;
  if (atExec) execCalled_ = Clock::now();
  // Any other stop's signal is handed on; the exec's own trap is not.
  const long handedOn = atExec || !WIFSTOPPED(status) ? 0 : WSTOPSIG(status);
  ::ptrace(PTRACE_DETACH, pid_, nullptr, reinterpret_cast<void*>(handedOn));
}

PtySession::~PtySession() {
  if (pid_ > 0 && !exited_) {
    ::kill(-pid_, SIGKILL);  // the whole session the program started
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (vterm_ != nullptr) vterm_free(vterm_);
  if (!stateFolder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(stateFolder_, ignored);
  }
}

void PtySession::output_callback(const char* bytes, std::size_t length, void* user) {
  static_cast<PtySession*>(user)->answer_terminal(bytes, length);
}

int PtySession::property_callback(int property, void* value, void* user) {
  auto* session = static_cast<PtySession*>(user);
  const auto* v = static_cast<const VTermValue*>(value);
  if (property == VTERM_PROP_CURSORVISIBLE) session->cursorVisible_ = v->boolean != 0;
  if (property == VTERM_PROP_ALTSCREEN) session->alternateScreen_ = v->boolean != 0;
  // Nonzero accepts the change; after a 0 libvterm would not store the new value.
  return 1;
}

// What the terminal says back (the answer to a cursor question, a key pressed) goes to the
// program's input.
void PtySession::answer_terminal(const char* bytes, std::size_t length) {
  // A probe comes first, so that its bytes never reach the program. The delay applies only while
  // output is being fed to the screen, that is to answers the program asked for; pressed keys go
  // out at once.
  if (keyProbe_ != nullptr) {
    keyProbe_->append(bytes, length);
  } else if (readingOutput_ && answerDelay_.count() > 0) {
    heldAnswers_.emplace_back(Clock::now() + answerDelay_, std::string(bytes, length));
  } else if (master_ >= 0) {
    send(std::string_view(bytes, length));
  }
}

// libvterm encodes the key for the modes the program has set, and calls back into answer_terminal
// before this returns.
void PtySession::press(VTermKey key, VTermModifier modifiers) {
  vterm_keyboard_key(vterm_, key, modifiers);
}

// libvterm keeps the mode but does not tell it: ask how it would type Up (ESC O A in the
// application mode, ESC [ A otherwise), keeping the bytes from the program.
bool PtySession::application_cursor_keys() const {
  std::string typed;
  keyProbe_ = &typed;
  vterm_keyboard_key(vterm_, VTERM_KEY_UP, VTERM_MOD_NONE);
  keyProbe_ = nullptr;
  return typed.rfind("\x1bO", 0) == 0;
}

// The master does not block, so a write may take only a part, and the rest is tried again. An
// interrupted write is repeated; on other errors the remaining bytes are dropped.
void PtySession::send(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    const ssize_t written = ::write(master_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EAGAIN) {
      // The program is not reading: take its output so that it can go on.
      read_once(10);
    } else if (written < 0 && errno != EINTR) {
      return;
    }
  }
}

// Returns the milliseconds until the next held answer, or -1 when none is held. The same delay is
// added to each answer, so the list is in order of time and only its front needs a look.
int PtySession::send_due_answers() {
  int untilNext = -1;
  while (!heldAnswers_.empty()) {
    // Rounded up: with 0.4 ms left the wait is 1 ms, where rounding down would send the answer
    // early.
    const auto left = std::chrono::ceil<Milliseconds>(heldAnswers_.front().first - Clock::now());
    if (left.count() > 0) {
      untilNext = static_cast<int>(left.count());
      break;
    }
    const std::string answer = std::move(heldAnswers_.front().second);
    // Taken off the list before it is sent: when the terminal is full, send calls read_once, which
    // comes back here and would send the same answer again.
    heldAnswers_.erase(heldAnswers_.begin());
    send(answer);
  }
  return untilNext;
}

bool PtySession::read_once(int timeoutMs) {
  if (master_ < 0) return false;
  const int untilAnswer = send_due_answers();
  if (untilAnswer >= 0 && (timeoutMs < 0 || untilAnswer < timeoutMs)) timeoutMs = untilAnswer;
  pollfd watch{master_, POLLIN, 0};
  if (::poll(&watch, 1, timeoutMs) <= 0) {
    send_due_answers();
    return false;
  }
  if ((watch.revents & POLLIN) == 0) {
    // Hung up with nothing left to read: poll would return at once, so wait here instead.
    std::this_thread::sleep_for(Milliseconds(timeoutMs));
    return false;
  }
  char buffer[8192];
  bool any = false;
  for (;;) {
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) break;
    lastOutput_ = Clock::now();
    any = true;
    output_.append(buffer, static_cast<std::size_t>(got));
    readingOutput_ = true;
    answer_set_questions(std::string_view(buffer, static_cast<std::size_t>(got)));
    const std::string shown =
        without_application_strings(std::string_view(buffer, static_cast<std::size_t>(got)));
    vterm_input_write(vterm_, shown.data(), shown.size());
    readingOutput_ = false;
  }
  return any;
}

void PtySession::set_answer(const std::string& question, const std::string& answer) {
  std::erase_if(setAnswers_, [&](const auto& set) { return set.first == question; });
  if (!answer.empty()) setAnswers_.emplace_back(question, answer);
}

void PtySession::answer_set_questions(std::string_view bytes) {
  std::vector<std::pair<std::size_t, const std::string*>> asked;
  for (const auto& [question, answer] : setAnswers_) {
    for (std::size_t at = bytes.find(question); at != std::string_view::npos;
         at = bytes.find(question, at + 1)) {
      asked.emplace_back(at, &answer);
    }
  }
  std::sort(asked.begin(), asked.end());
  for (const auto& [at, answer] : asked) answer_terminal(answer->data(), answer->size());
}

std::string PtySession::without_application_strings(std::string_view bytes) {
  using State = ApplicationString;
  std::string shown;
  shown.reserve(bytes.size());
  for (const char c : bytes) {
    switch (applicationString_) {
      case State::none:
        if (c == '\x1b') {
          applicationString_ = State::escape;  // held until the next byte tells
        } else {
          shown += c;
        }
        break;
      case State::escape:
        if (c == '_') {
          applicationString_ = State::inside;
        } else {
          shown += '\x1b';
          // A second ESC may itself start a string, so it is held in turn while the first is let
          // through.
          if (c != '\x1b') {
            shown += c;
            applicationString_ = State::none;
          }
        }
        break;
      case State::inside:
        if (c == '\x1b') applicationString_ = State::inside_escape;
        if (c == '\a') applicationString_ = State::none;
        break;
      case State::inside_escape:
        applicationString_ = c == '\\'     ? State::none
                             : c == '\x1b' ? State::inside_escape
                                           : State::inside;
        break;
    }
  }
  return shown;
}

bool PtySession::wait_for_input_wait(Milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  pump();
  while (!blocked_in_poll_without_deadline(pid_)) {
    if (exited_ || Clock::now() >= end) return false;
    read_once(2);
  }
  // What it wrote before it began to wait.
  pump();
  return true;
}

// Takes what is there now and does not wait for held answers that are not yet due.
void PtySession::pump() {
  while (read_once(0)) {
  }
}

void PtySession::read_for(Milliseconds duration) {
  const auto end = Clock::now() + duration;
  for (;;) {
    const auto left = std::chrono::duration_cast<Milliseconds>(end - Clock::now()).count();
    if (left <= 0) return;
    read_once(static_cast<int>(left));
  }
}

// Quiet time is counted from this call, not from earlier output: with idle 50 and output at 30 ms,
// true comes at 80 ms at the earliest. An idle time longer than the timeout gives false.
bool PtySession::wait_idle(Milliseconds idle, Milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  auto lastOutput = Clock::now();
  while (Clock::now() < end) {
    if (read_once(5)) {
      lastOutput = Clock::now();
    } else if (Clock::now() - lastOutput >= idle) {
      return true;
    }
  }
  return false;
}

bool PtySession::wait_until(const std::function<bool(const PtySession&)>& predicate,
                            Milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  pump();
  // The condition is tested before the clock, so even a zero timeout tests it once, and the last
  // read is still judged.
  while (!predicate(*this)) {
    if (Clock::now() >= end) return false;
    read_once(10);
  }
  return true;
}

// Searches the rows as screen_text joins them, so text that runs over a row's end matches only
// with the line feed in it.
bool PtySession::wait_for_text(std::string_view text, Milliseconds timeout) {
  return wait_until(
      [text](const PtySession& s) { return s.screen_text().find(text) != std::string::npos; },
      timeout);
}

// Row and column count from 1; a place outside the screen gives a default PtyCell. Reverse video
// is only reported as a flag: the two colours are not exchanged.
PtyCell PtySession::cell(int row, int column) const {
  PtyCell result;
  VTermScreenCell cell{};
  if (vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell) == 0) return result;
  // An erased cell holds no character and reads as a space. Further entries are combining
  // characters, which go into the text but not the glyph.
  result.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  result.text = utf8(result.glyph);
  for (int i = 1; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
    result.text += utf8(static_cast<char32_t>(cell.chars[i]));
  }
  result.foreground = pc_colour(cell.fg, true);
  result.background = pc_colour(cell.bg, false);
  result.foregroundRgb = rgb_colour(cell.fg);
  result.backgroundRgb = rgb_colour(cell.bg);
  result.defaultBackground = VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
  result.bold = cell.attrs.bold != 0;
  result.reverse = cell.attrs.reverse != 0;
  result.blink = cell.attrs.blink != 0;
  return result;
}

// Trailing spaces are kept. A character may take several bytes, so an offset in this string is not
// a column.
std::string PtySession::row_text(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column) text += cell(row, column).text;
  return text;
}

std::string PtySession::screen_text() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) {
    std::string line = row_text(row);
    // For a blank row the search gives npos, and npos + 1 is 0, so the whole row is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

// The result is meant for comparing, not reading: equal strings mean that the screens look alike
// in the things gathered here.
std::string PtySession::screen_snapshot() const {
  std::string snapshot;
  snapshot.reserve(static_cast<std::size_t>(rows_ * columns_ * 16));
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      // Cleared for each cell, because the whole character array is appended below and leftovers
      // after the last character would make equal cells differ.
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
      // A blank shows alike whether a space was written there or the cell was erased, and its
      // foreground shows nowhere, unless underline or reverse video draw with it.
      const bool blank = cell.chars[0] == 0 || (cell.chars[0] == ' ' && cell.chars[1] == 0);
      if (blank) {
        snapshot += ' ';
      } else {
        snapshot.append(reinterpret_cast<const char*>(cell.chars), sizeof cell.chars);
      }
      if (!blank || cell.attrs.underline != 0 || cell.attrs.reverse != 0) {
        append_colour(snapshot, cell.fg);
      }
      append_colour(snapshot, cell.bg);
      // Only these attributes count; a change of italic alone, for example, leaves the snapshot
      // the same.
      const char attributes[] = {
          static_cast<char>(cell.attrs.bold), static_cast<char>(cell.attrs.underline),
          static_cast<char>(cell.attrs.blink), static_cast<char>(cell.attrs.reverse)};
      snapshot.append(attributes, sizeof attributes);
    }
  }
  return snapshot;
}

// libvterm counts from 0; this and cursor_column count from 1, as cell does.
int PtySession::cursor_row() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.row + 1;
}

int PtySession::cursor_column() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return position.col + 1;
}

// Writes on the program's side of the terminal, as another process printing there would. The bytes
// come back through the master as output and show only after the next read.
void PtySession::write_to_terminal(std::string_view bytes) {
  if (master_ < 0) throw std::runtime_error("write_to_terminal: the terminal is closed");
  const int terminal = ::open(::ptsname(master_), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0) throw system_error("open the terminal");
  while (!bytes.empty()) {
    const ssize_t written = ::write(terminal, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  ::close(terminal);
}

void PtySession::resize(int rows, int columns, int pixelWidth, int pixelHeight) {
  pump();
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vterm_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_xpixel = static_cast<unsigned short>(pixelWidth);
  size.ws_ypixel = static_cast<unsigned short>(pixelHeight);
  // The kernel sends SIGWINCH to the terminal's foreground process group.
  if (master_ >= 0) ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::hang_up() {
  // Output still waiting would be lost with the close.
  pump();
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

// Returns the raw wait status, which exit_code decodes, or -1 on timeout. It goes on reading
// meanwhile, since a program stuck writing to a full terminal could not exit.
int PtySession::wait_exit(Milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (!exited_) {
    const pid_t done = ::waitpid(pid_, &status_, WNOHANG);
    if (done == pid_) {
      exited_ = true;
      break;
    }
    if (Clock::now() >= end) return -1;
    // With the master closed read_once returns at once, and the sleep keeps the loop from
    // spinning.
    if (!read_once(5)) std::this_thread::sleep_for(Milliseconds(2));
  }
  // Collects what the program wrote just before it ended.
  pump();
  return status_;
}

// Gives -1 while the exit has not been collected, and also for a program ended by a signal.
int PtySession::exit_code() const {
  if (!exited_ || !WIFEXITED(status_)) return -1;
  return WEXITSTATUS(status_);
}

}  // namespace mapbrowser::testing

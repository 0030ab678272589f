// The benchmark's pseudo-terminal: start, stamped reads, keys through libvterm, screen reads.
#include "terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

// Runs a program on the slave end of a pseudo-terminal, keeps its screen in libvterm and times
// what arrives. The constructor prepares the terminal and starts the child. From then on output
// comes in through read_once alone, which stamps it, notes the cursor-key mode and feeds libvterm.
// The waits are loops around read_once, so the screen and the time of the last output advance only
// while a caller waits or a write finds the program's input full. Typed keys and libvterm's own
// answers go the other way, through write_all.
extern char** environ;

namespace mapbrowser::bench {
namespace {

// Each byte after the first carries six bits of the code point: 0x2502 takes the three-byte branch
// and gives E2 94 82.
std::string utf8(std::uint32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The colour's meaningful bytes only: an indexed colour leaves the rest of the union unset.
void append_colour(std::string& out, const VTermColor& colour) {
  // The type byte comes first so that an indexed colour never compares equal to an RGB one.
  out += static_cast<char>(colour.type);
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    out += static_cast<char>(colour.indexed.idx);
  } else {
    out += static_cast<char>(colour.rgb.red);
    out += static_cast<char>(colour.rgb.green);
    out += static_cast<char>(colour.rgb.blue);
  }
}

// The environment of the child, built before fork so that the child only calls exec.
std::vector<std::string> child_environment(const SessionOptions& options) {
  std::vector<std::pair<std::string, std::string>> additions = options.environment;
  // TERM joins the additions only when the caller gave none, so an inherited TERM never reaches
  // the child.
  const bool hasTerm = std::any_of(additions.begin(), additions.end(),
                                   [](const auto& entry) { return entry.first == "TERM"; });
  if (!hasTerm) additions.emplace_back("TERM", "xterm-256color");
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    bool dropped =
        std::find(options.unset.begin(), options.unset.end(), name) != options.unset.end();
    // An inherited entry gives way to an addition of the same name, so the child does not see
    // both. The unset list filters inherited entries only: a name both unset and added is still
    // passed on.
    for (const auto& addition : additions) dropped = dropped || addition.first == name;
    if (!dropped) result.emplace_back(text);
  }
  for (const auto& [name, value] : additions) result.push_back(name + "=" + value);
  return result;
}

// A name without a slash is looked up in PATH here, before fork.
std::string resolve_program(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    // An empty PATH entry means the current folder: ":/bin" tries ./program first, then
    // /bin/program.
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  // execve does not search PATH, so a name that cannot be run shows up as a child exiting with
  // 127, not as an exception.
  return program;
}

}  // namespace

TerminalSession::TerminalSession(const SessionOptions& options)
    : rows_(options.rows), columns_(options.columns) {
  // O_NOCTTY keeps the terminal from becoming this process's own controlling terminal. O_CLOEXEC
  // closes the master in the started program, which would otherwise hold its own terminal open
  // after this side closes it.
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    throw std::runtime_error(std::string("no pseudo-terminal: ") + std::strerror(errno));
  }
  const std::string slaveName = ::ptsname(master_);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  ::ioctl(master_, TIOCSWINSZ, &size);

  // The terminal is ready before the program starts, so no early output is lost or delayed.
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  // libvterm keeps this pointer for its callbacks, so the session must stay at one address; the
  // header deletes copying.
  vterm_output_set_callback(vterm_, &TerminalSession::output_callback, this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  std::vector<std::string> arguments{resolve_program(options.program)};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  // argv and envp point into the strings of these vectors, which must not change before execve.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = child_environment(options);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  // Stamped before fork, so times counted from started() include fork and exec. lastOutput_ starts
  // at the same instant to give wait_idle a base before the first byte.
  started_ = Clock::now();
  lastOutput_ = started_;
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid_ == 0) {
    // The child: a session of its own with the terminal as its controlling terminal.
    ::setsid();
    // Opened by name after setsid, because only a session leader without a controlling terminal
    // can take one.
    const int slave = ::open(slaveName.c_str(), O_RDWR);
    if (slave < 0) ::_exit(126);
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    // When a standard descriptor was closed in the parent, open may return 0, 1 or 2 itself, and
    // closing it would take that stream away.
    if (slave > 2) ::close(slave);
    // An ignored signal stays ignored across exec, so the default is restored for the program.
    signal(SIGPIPE, SIG_DFL);
    if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) {
      ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

TerminalSession::~TerminalSession() {
  // Once wait_exit has reaped the child its pid may belong to another process, so nothing is
  // signalled then.
  if (pid_ > 0 && !exited_) {
    ::kill(-pid_, SIGKILL);  // the whole session the program started
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) ::close(master_);
  if (vterm_ != nullptr) vterm_free(vterm_);
}

// What the terminal says (answers to its questions, typed keys) goes to the program's input.
void TerminalSession::output_callback(const char* bytes, std::size_t length, void* user) {
  static_cast<TerminalSession*>(user)->write_all(std::string_view(bytes, length));
}

// The encoding follows the modes libvterm has been fed so far: the up arrow is ESC [ A normally
// and ESC O A in application mode. The bytes leave through output_callback.
void TerminalSession::press(VTermKey key) {
  vterm_keyboard_key(vterm_, key, VTERM_MOD_NONE);
}

void TerminalSession::type(std::string_view bytes) {
  write_all(bytes);
}

// The master does not block, so a write may take only part of the bytes; the loop goes on with the
// rest. Errors other than EAGAIN and EINTR drop what is left without telling the caller.
void TerminalSession::write_all(std::string_view bytes) {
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

// Cursor-key mode as the program sets it, for the report; libvterm keeps its own copy.
void TerminalSession::note_modes(std::string_view bytes) {
  std::string text = modeTail_;
  text.append(bytes);
  const std::size_t on = text.rfind("\x1b[?1h");
  const std::size_t off = text.rfind("\x1b[?1l");
  // The later sequence wins: "on" at 0 and "off" at 12 in one read leave the mode off.
  if (on != std::string::npos && (off == std::string::npos || on > off)) {
    applicationCursorKeys_ = true;
  } else if (off != std::string::npos) {
    applicationCursorKeys_ = false;
  }
  // The sequences are five bytes long, so four bytes are enough to complete one split between
  // reads.
  modeTail_ = text.substr(text.size() > 4 ? text.size() - 4 : 0);
}

bool TerminalSession::read_once(int timeoutMs) {
  if (master_ < 0) return false;
  pollfd watch{master_, POLLIN, 0};
  if (::poll(&watch, 1, timeoutMs) <= 0) return false;
  if ((watch.revents & POLLIN) == 0) {
    // Hung up with nothing left to read: poll would return at once, so wait here instead.
    std::this_thread::sleep_for(Milliseconds(timeoutMs));
    return false;
  }
  char buffer[16384];
  bool any = false;
  // Reads until nothing is waiting, which relies on the master not blocking.
  for (;;) {
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) break;
    // Stamped before libvterm parses the bytes, so parsing time does not count against the
    // program.
    lastOutput_ = Clock::now();
    any = true;
    received_ += static_cast<std::size_t>(got);
    note_modes(std::string_view(buffer, static_cast<std::size_t>(got)));
    vterm_input_write(vterm_, buffer, static_cast<std::size_t>(got));
  }
  return any;
}

bool TerminalSession::wait_until(const std::function<bool()>& predicate, Milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  // Takes in what is already waiting, so the predicate is not first judged on an old screen.
  while (read_once(0)) {
  }
  while (!predicate()) {
    const auto left = std::chrono::duration_cast<Milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    // Slices of at most 50 ms let the predicate be asked again even when no output comes.
    read_once(static_cast<int>(std::min<long long>(left, 50)));
  }
  return true;
}

bool TerminalSession::wait_idle(Milliseconds idle, Milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  for (;;) {
    const auto now = Clock::now();
    const auto quietEnd = lastOutput_ + idle;
    if (now >= end) return false;
    // Quiet is counted from the last byte, not from the call: with `idle` at 100 ms and the last
    // output 150 ms ago this returns at once.
    if (now >= lastOutput_ + idle) return true;
    const auto wait = std::chrono::duration_cast<Milliseconds>(std::min(quietEnd, end) - now);
    // The wait is cut to whole milliseconds; at least 1 keeps the last fraction from becoming a
    // busy loop.
    read_once(static_cast<int>(std::max<long long>(wait.count(), 1)));
  }
}

void TerminalSession::read_for(Milliseconds duration) {
  const auto end = Clock::now() + duration;
  for (;;) {
    const auto left = std::chrono::duration_cast<Milliseconds>(end - Clock::now()).count();
    if (left <= 0) return;
    read_once(static_cast<int>(left));
  }
}

std::string TerminalSession::row_text(int row) const {
  std::string text;
  for (int column = 0; column < columns_; ++column) {
    VTermScreenCell cell{};
    // Rows count from 1 here and from 0 in libvterm.
    if (vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell) == 0) continue;
    if (cell.chars[0] == 0) {
      if (cell.width == 1) text += ' ';  // the right half of a wide glyph adds nothing
      continue;
    }
    // A cell can hold a base character followed by combining marks.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      text += utf8(cell.chars[i]);
    }
  }
  return text;
}

std::string TerminalSession::screen_text() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) {
    std::string line = row_text(row);
    // On a blank row the search gives npos, and adding 1 wraps to 0, so the whole row is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

std::string TerminalSession::screen_snapshot() const {
  std::string snapshot;
  snapshot.reserve(static_cast<std::size_t>(rows_ * columns_ * 16));
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
      // The whole array is compared, unused places included; the zeroed cell makes those equal
      // between snapshots.
      snapshot.append(reinterpret_cast<const char*>(cell.chars), sizeof cell.chars);
      append_colour(snapshot, cell.fg);
      append_colour(snapshot, cell.bg);
      const char attributes[] = {
          static_cast<char>(cell.attrs.bold), static_cast<char>(cell.attrs.underline),
          static_cast<char>(cell.attrs.blink), static_cast<char>(cell.attrs.reverse)};
      snapshot.append(attributes, sizeof attributes);
    }
  }
  return snapshot;
}

bool TerminalSession::wait_exit(Milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (!exited_) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      break;
    }
    if (Clock::now() >= end) return false;
    // Reading goes on while waiting, since a program blocked on a full terminal could never end.
    if (!read_once(5)) std::this_thread::sleep_for(Milliseconds(2));
  }
  return true;
}

}  // namespace mapbrowser::bench

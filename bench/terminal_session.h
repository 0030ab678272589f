// A program run in a pseudo-terminal of its own and watched through libvterm, for timing.
// Unlike the tests' driver it stamps the arrival of every read, types keys the way xterm
// would in the program's current cursor-key mode (libvterm encodes them), and needs no test
// framework, so that the benchmark also builds where the tests are switched off.
#pragma once

#include <sys/types.h>
#include <vterm_keycodes.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace mapbrowser::bench {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

struct SessionOptions {
  std::string program;                 // a path, or a name looked up in PATH
  std::vector<std::string> arguments;  // without the program name
  // Set in (or replacing entries of) this process's environment.
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<std::string> unset;  // names taken out of the environment
  std::string workingDirectory;
  int rows = 25;
  int columns = 80;
};

class TerminalSession {
 public:
  // Starts the program; throws std::runtime_error when it cannot.
  explicit TerminalSession(const SessionOptions& options);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Types one key as xterm would now: arrows follow the program's cursor-key mode.
  void press(VTermKey key);
  // Types these bytes as they are.
  void type(std::string_view bytes);

  // Reads until the predicate holds on the screen; false when `timeout` ends first.
  bool wait_until(const std::function<bool()>& predicate, Milliseconds timeout);
  // Reads until no output has come for `idle`; false when `timeout` ends first.
  bool wait_idle(Milliseconds idle, Milliseconds timeout);
  // Reads for this long whatever comes.
  void read_for(Milliseconds duration);

  // When the program was started and when its last byte came.
  Clock::time_point started() const { return started_; }
  Clock::time_point last_output() const { return lastOutput_; }
  std::size_t bytes_received() const { return received_; }

  // The screen as text: rows end in '\n', trailing blanks dropped.
  std::string screen_text() const;
  std::string row_text(int row) const;  // counting from 1
  // Every cell's glyph, colours and attributes: equal snapshots mean an unchanged screen.
  std::string screen_snapshot() const;
  // True once the program has switched on application cursor keys (DECCKM).
  bool application_cursor_keys() const { return applicationCursorKeys_; }

  pid_t pid() const { return pid_; }
  // Waits for the program to end (reading its output meanwhile); false when `timeout` ends.
  bool wait_exit(Milliseconds timeout);
  bool exited() const { return exited_; }

 private:
  bool read_once(int timeoutMs);
  void note_modes(std::string_view bytes);
  void write_all(std::string_view bytes);
  static void output_callback(const char* bytes, std::size_t length, void* user);

  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int rows_;
  int columns_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  Clock::time_point started_;
  Clock::time_point lastOutput_;
  std::size_t received_ = 0;
  bool applicationCursorKeys_ = false;
  std::string modeTail_;  // the end of the last read, for sequences split between reads
};

}  // namespace mapbrowser::bench

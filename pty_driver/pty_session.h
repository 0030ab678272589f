// A program run in a pseudo-terminal of its own, watched through libvterm as a real terminal
// would show it. The end-to-end tests, the screenshot tool and the benchmark drive programs with
// it: send bytes or keys, wait for the screen, read cells, time the output, resize, hang up,
// collect the exit status. It needs no test framework (the benchmark builds without the tests):
// what goes wrong is thrown as std::runtime_error.
#pragma once

#include <sys/types.h>
#include <termios.h>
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

namespace mapbrowser::testing {

struct PtyOptions {
  std::string program;                 // a path, or a name looked up in PATH
  std::vector<std::string> arguments;  // without the program name
  // Added to (or replacing entries of) this process's environment. TERM is xterm-256color
  // unless given here; unless LC_ALL, LC_CTYPE or LANG is given or unset here, the character
  // set is UTF-8 (LC_CTYPE=C.UTF-8, an inherited LC_ALL dropped); COLORTERM only when given.
  // Unless XDG_STATE_HOME or MAPBROWSER_NO_STATE is given or unset here, XDG_STATE_HOME is a
  // new, empty folder of the session's own, removed with it: no program run here keeps its
  // state in the user's own state folder, and each session starts as a first run.
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<std::string> unset;  // names taken out of this process's environment
  std::string workingDirectory;    // empty: this process's
  int rows = 25;
  int columns = 80;
  // The window's size in pixels as the terminal device tells it (TIOCGWINSZ); 0: not told.
  int pixelWidth = 0;
  int pixelHeight = 0;
  // How late the terminal's answers (to a cursor question, ...) reach the program, as over a
  // slow link; keys are typed at once.
  std::chrono::milliseconds answerDelay{0};
  // Notes the moment the kernel has loaded the program: the child is traced from before its
  // exec, which stops it before its first instruction; the clock is read there and the child
  // let go. Without it exec_called() is started().
  bool clockExec = false;
};

// One cell as the terminal shows it. Colours are PC colour numbers (0-15): the terminal's 16
// indexed colours mapped back (ANSI 4 is PC 1 blue, ...), the default foreground 7 and the
// default background 0; -1 for a colour outside the 16. A 24-bit colour is also given as
// 0xRRGGBB.
struct PtyCell {
  std::string text;  // UTF-8; a blank for an empty cell
  char32_t glyph = U' ';
  int foreground = 7;
  int background = 0;
  int foregroundRgb = -1;  // -1: not a 24-bit colour
  int backgroundRgb = -1;
  bool defaultBackground = true;  // the terminal's own background, not a colour that was set
  bool bold = false;
  bool reverse = false;
  bool blink = false;
};

class PtySession {
 public:
  using Clock = std::chrono::steady_clock;
  using Milliseconds = std::chrono::milliseconds;

  // Starts the program; throws std::runtime_error when it cannot.
  explicit PtySession(const PtyOptions& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Types these bytes as they are.
  void send(std::string_view bytes);
  // Types one key as xterm would now (libvterm encodes it): arrows follow the program's
  // cursor-key mode.
  void press(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);

  // Reads output until none has come for `idle`, or `timeout` ends; false on the timeout.
  bool wait_idle(Milliseconds idle = Milliseconds(100), Milliseconds timeout = Milliseconds(5000));
  // Reads output until the predicate holds on the screen; false when `timeout` ends first.
  bool wait_until(const std::function<bool(const PtySession&)>& predicate,
                  Milliseconds timeout = Milliseconds(5000));
  // Reads output until the screen shows the text somewhere.
  bool wait_for_text(std::string_view text, Milliseconds timeout = Milliseconds(5000));
  // Reads output until the program waits for input without a deadline (its main thread blocked
  // in poll with no timeout, as /proc tells): a key sent then reaches that wait, never a moment
  // before it in which the program throws typed keys away (a prompt's first moments), and all it
  // wrote before is read. False when `timeout` ends first.
  bool wait_for_input_wait(Milliseconds timeout = Milliseconds(5000));
  // Reads whatever output is there now, without waiting.
  void pump();
  // Reads whatever comes for this long.
  void read_for(Milliseconds duration);

  // The screen; rows and columns count from 1.
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  PtyCell cell(int row, int column) const;
  std::string row_text(int row) const;  // the whole row, UTF-8, trailing blanks kept
  std::string screen_text() const;      // all rows, each ending in '\n', trailing blanks dropped
  int cursor_row() const;
  int cursor_column() const;
  bool cursor_visible() const { return cursorVisible_; }
  bool alternate_screen() const { return alternateScreen_; }
  // True while the program has application cursor keys (DECCKM) switched on.
  bool application_cursor_keys() const;
  // Every cell's characters, exact colours and attributes, as they show (a blank's foreground
  // does not): equal snapshots mean an unchanged screen, however the program coloured it.
  std::string screen_snapshot() const;

  // Every byte the program wrote, and how many.
  const std::string& output() const { return output_; }
  std::size_t bytes_received() const { return output_.size(); }
  // When the program was started, and when the latest of its output was read (the start
  // until any is).
  Clock::time_point started() const { return started_; }
  Clock::time_point last_output() const { return lastOutput_; }
  // With PtyOptions::clockExec, when the program, loaded by the kernel's exec, was let go at its
  // first instruction: its own start, without the fork, the terminal's set-up and the exec.
  Clock::time_point exec_called() const { return execCalled_; }

  // From now on the terminal answers `question` with `answer` whenever the program's output
  // asks it, as a terminal that knows the question would: the answer goes back before libvterm
  // reads that output, and so before the answers libvterm gives itself (to the device
  // attributes question, say). An empty answer stops it.
  void set_answer(const std::string& question, const std::string& answer);

  // Writes to the terminal as another program on it would (a background job, a message), past
  // the program: what the program drew is spoilt as it is in a real terminal.
  void write_to_terminal(std::string_view bytes);

  // Changes the terminal's size, in cells and in pixels (0: not told); the program gets
  // SIGWINCH.
  void resize(int rows, int columns, int pixelWidth = 0, int pixelHeight = 0);
  // Closes the terminal's master side: the program sees a hang-up.
  void hang_up();

  pid_t pid() const { return pid_; }
  // The master side, for asking the terminal's settings (tcgetattr works on it); -1 after
  // hang_up.
  int master_fd() const { return master_; }
  // The terminal's settings as the program found them: read before it was started, since by the
  // time the constructor returns the program may have changed them already.
  const termios& settings_at_start() const { return settingsAtStart_; }
  // Waits for the program to end (reading its output meanwhile) and returns the wait status,
  // or -1 when `timeout` ends first.
  int wait_exit(Milliseconds timeout = Milliseconds(5000));
  bool exited() const { return exited_; }
  // The exit code when the program ended normally, else -1.
  int exit_code() const;

 private:
  bool read_once(int timeoutMs);
  void take_exec_stop();
  // Sends the delayed answers that are due; the milliseconds until the next, or -1.
  int send_due_answers();
  void answer_terminal(const char* bytes, std::size_t length);
  static void output_callback(const char* bytes, std::size_t length, void* user);
  static int property_callback(int property, void* value, void* user);

  int master_ = -1;
  // The session's own state folder; empty when the options named one.
  std::string stateFolder_;
  termios settingsAtStart_{};
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = 0;
  int rows_;
  int columns_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursorVisible_ = true;
  bool alternateScreen_ = false;
  std::string output_;
  // Answers held back for options.answerDelay, and whether libvterm is reading the program's
  // output (what it says back then is an answer, not a key).
  Milliseconds answerDelay_{0};
  std::vector<std::pair<Clock::time_point, std::string>> heldAnswers_;
  std::vector<std::pair<std::string, std::string>> setAnswers_;
  // Sends the set answers to the questions in this output, in the order they are asked.
  void answer_set_questions(std::string_view bytes);
  bool readingOutput_ = false;
  Clock::time_point started_;
  Clock::time_point execCalled_;
  Clock::time_point lastOutput_;
  // Set while application_cursor_keys() asks libvterm how it would type a key: the bytes are
  // kept here instead of going to the program.
  mutable std::string* keyProbe_ = nullptr;
  // Where the output stands in an application program command (ESC _ ... ESC \), which
  // libvterm would show as text: a terminal leaves out what it does not take, the kitty
  // graphics protocol's images among them. output() keeps them.
  enum class ApplicationString { none, escape, inside, inside_escape };
  ApplicationString applicationString_ = ApplicationString::none;
  std::string without_application_strings(std::string_view bytes);
};

}  // namespace mapbrowser::testing

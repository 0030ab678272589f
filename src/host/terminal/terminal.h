// The user's terminal as a device: its file descriptors, the user's settings saved and given
// back, raw mode, whole writes, input read into its decoder, the cursor question, the size,
// and what the signal policy (host/posix/signals.h) noted: a resize, a stop and a continue.
#pragma once

#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen_memory.h"
#include "host/terminal/terminal_input_decoder.h"

namespace mapbrowser {

struct TerminalSize {
  int rows = 0;
  int columns = 0;
  // The size of the text area in pixels, where the terminal tells it; 0 where not.
  int pixelWidth = 0;
  int pixelHeight = 0;
};

class Terminal {
 public:
  // How long the terminal has to answer a cursor question; no answer in that time means none.
  static constexpr std::chrono::milliseconds answer_timeout{200};

  // The controlling terminal: standard input and output where they are terminals, /dev/tty
  // (opened close-on-exec) for the rest. Null when the program has no terminal at all.
  static std::unique_ptr<Terminal> open_controlling();

  // A terminal on these descriptors; `ownedFd` (if not -1) is closed at the end.
  Terminal(int inputFd, int outputFd, int ownedFd = -1);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Whether the terminal takes xterm's private modes; only then does raw mode switch them.
  void use_xterm_modes(bool on) { xtermModes_ = on; }

  // Raw mode: no echo, no line editing, no signals from keys, no flow control, no CR to NL, no
  // output processing (CR LF is written as such); and Alt sends ESC where the terminal has that
  // mode. The user's settings are saved the first time.
  void enter_raw();
  // Undoes enter_raw in reverse order.
  void leave_raw();
  // While raw, the output as the user set it up (a command's own line ends, a message), the keys
  // still raw: for a command that reads none. enter_raw takes the output back.
  void lend_output_only();

  // Writes what is queued and then these bytes, in one write where the terminal takes them
  // whole. Once an end is asked for from outside, the writes get a second in all: what the
  // terminal has not taken by then is dropped, so that a terminal that no longer reads (a
  // frozen link) cannot hold up the clean-up.
  void write_all(std::string_view bytes);
  // Keeps these bytes for the next write: changes of the terminal's state (the cursor hidden,
  // the colours reset) that need not reach it before the next frame does, or before the
  // terminal is waited on or handed over.
  void queue(std::string_view bytes) { queued_.append(bytes); }

  // Feeds what input is there now to the decoder, without waiting, while the decoder has room
  // for more keys.
  void read_input();
  // Throws away every key typed so far and every byte the terminal has sent.
  void discard_input();
  // True once the terminal has reported the end of its input (a hang-up).
  bool input_ended() const { return inputEnded_; }
  // Sleeps until input arrives, the terminal is resized or `deadline` passes.
  void wait(std::optional<KeyClock::time_point> deadline);

  // Asks where the cursor is and waits up to answer_timeout for the answer. Keys that arrive
  // meanwhile stay in the decoder, in order.
  std::optional<CursorPosition> ask_cursor();
  // Asks which image protocols the terminal takes (the kitty graphics protocol, sixel), its
  // largest sixel image and the size of a cell and of the text area in pixels, and waits up to
  // answer_timeout for the device attributes that end the answers. A terminal that answers nothing
  // costs that wait; answers that come later are still taken as answers, never as keys.
  ImageAnswers ask_image_support();
  // Asks the two sizes alone, as after a change of font (which leaves the largest sixel image
  // as it was): the same wait, the same answers.
  ImageAnswers ask_pixel_sizes();

  // Asks once more and throws away all input up to the answer, so that no late answer or
  // typed-ahead key reaches the user's shell; a terminal that has answered before is given the
  // lifetime of a question to answer every one still owed.
  void drain_input();

  // Follows a stop asked for from outside (SIGTSTP while raw): gives the terminal back, stops,
  // and takes the terminal again when continued. After any continue the terminal is made raw
  // again, since the user's shell had it. True when either happened; the next take_resize then
  // reports a change, so that the whole screen is drawn again.
  bool follow_stop_and_continue();
  // What is to be taken off the terminal before it is given back for a stop (an image that
  // would stay over the shell's lines); none when empty.
  void on_stop(std::function<void()> beforeStop) { beforeStop_ = std::move(beforeStop); }

  TerminalSize size() const;
  // True once after every change of the terminal's size.
  bool take_resize();

  TerminalInputDecoder& decoder() { return decoder_; }
  int input_fd() const { return input_; }

 private:
  // Reads input until every cursor question is answered or the deadline passes; the last
  // answer that came.
  std::optional<CursorPosition> wait_for_cursor_answers(KeyClock::time_point deadline);
  // What undoes the modes that raw mode turned on, in the order they are turned off.
  std::string_view modes_off() const;
  // Sends an image query that ends in the device attributes question; what was answered.
  ImageAnswers ask_image_query(std::string_view query);
  // Sends what is queued.
  void send_queued() { write_all({}); }
  // The end's writes: each waits for room only until the end's second is over.
  void write_while_ending(std::string_view bytes);

  int input_;
  int output_;
  int owned_;
  termios saved_{};
  termios rawSettings_{};
  bool haveSaved_ = false;
  bool raw_ = false;
  bool outputLent_ = false;
  bool inputEnded_ = false;
  bool answered_ = false;  // the terminal has answered a cursor question
  bool xtermModes_ = false;
  std::string queued_;
  // Once an end is asked for: when its writes stop waiting, and a descriptor of the terminal's
  // own that does not block (the output's flags are shared with the user's shell).
  std::optional<KeyClock::time_point> endingDeadline_;
  int endingOutput_ = -1;
  TerminalInputDecoder decoder_;
  std::function<void()> beforeStop_;
};

}  // namespace mapbrowser

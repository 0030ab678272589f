// The keyboard of the user's terminal: its input sequences decoded into keyStrings, polled
// without waiting, and a wait that sleeps on the terminal, the resize signal and the Esc timer.
#pragma once

#include "console/keyboard.h"
#include "host/terminal/terminal.h"

namespace mapbrowser {

class TerminalKeyboard : public Keyboard {
 public:
  explicit TerminalKeyboard(Terminal& terminal);

  PollStatus poll(std::string& key) override;
  void wait() override;
  void discard_pending() override;

 private:
  Terminal& terminal_;
  // The Linux virtual terminal keeps the modifiers out of its sequences; it is asked for them
  // instead.
  bool onLinuxVt_;
};

}  // namespace mapbrowser

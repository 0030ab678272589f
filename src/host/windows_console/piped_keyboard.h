// The keyboard when standard input is a file or a pipe on Windows: each byte is one key, read
// as it comes (waiting for it), and the end of the input ends the run. Read as bytes, with no
// text-mode translation of line ends or of Ctrl-Z.
#pragma once

#include <windows.h>

#include "console/keyboard.h"

namespace mapbrowser::windows {

class PipedKeyboard : public Keyboard {
 public:
  explicit PipedKeyboard(HANDLE input) : input_(input) {}
  PollStatus poll(std::string& key) override;
  void wait() override {}
  void discard_pending() override {}

 private:
  HANDLE input_;
};

}  // namespace mapbrowser::windows

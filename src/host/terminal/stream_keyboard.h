// The keyboard when standard input is a file or a pipe: each byte is one key, read as it comes
// (waiting for it), and the end of the input ends the run.
#pragma once

#include "console/keyboard.h"

namespace mapbrowser {

class StreamKeyboard : public Keyboard {
 public:
  explicit StreamKeyboard(int fd) : fd_(fd) {}
  PollStatus poll(std::string& key) override;
  void wait() override {}
  void discard_pending() override {}

 private:
  int fd_;
};

}  // namespace mapbrowser

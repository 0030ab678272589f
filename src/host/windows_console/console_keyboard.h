// The keyboard of the Windows console: key events read with ReadConsoleInputW, turned into
// keyStrings by their scan codes; the wait sleeps on the input handle and on the wake-up that
// the console's control events set, never in a loop.
#pragma once

#include <windows.h>

#include <deque>
#include <string>

#include "console/keyboard.h"
#include "host/windows_console/console_display.h"

namespace mapbrowser::windows {

class ConsoleKeyboard : public Keyboard {
 public:
  // `wakeUp` is an event that is set when the run is asked to end from outside.
  ConsoleKeyboard(HANDLE input, ConsoleDisplay* display, HANDLE wakeUp)
      : input_(input), display_(display), wakeUp_(wakeUp) {}

  PollStatus poll(std::string& key) override;
  void wait() override;
  void discard_pending() override;

 private:
  // Takes the console's events, a batch at a time, until a key is pending or none is left.
  void read_events();

  // A key and how many times it came: a key held down is one event with a count.
  struct PendingKey {
    std::string key;
    WORD repeats = 1;
  };

  HANDLE input_;
  ConsoleDisplay* display_;  // told of size changes; may be null
  HANDLE wakeUp_;
  std::deque<PendingKey> pending_;
};

}  // namespace mapbrowser::windows

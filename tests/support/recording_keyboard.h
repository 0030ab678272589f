// A keyboard that keeps a copy of the screen shown at every poll that finds a key, so that a
// test reads each screen the user saw before a key.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/memory_display.h"

namespace mapbrowser::testing {

class RecordingKeyboard : public Keyboard {
 public:
  RecordingKeyboard(Keyboard& keys, const MemoryDisplay& display, std::vector<std::string>& screens,
                    std::function<void()> atEachKey = {})
      : keys_(keys), display_(display), screens_(screens), atEachKey_(std::move(atEachKey)) {}
  PollStatus poll(std::string& key) override {
    const PollStatus status = keys_.poll(key);
    if (status == PollStatus::key || status == PollStatus::key_without_code) {
      const ScreenMemory& shown = display_.shown();
      screens_.emplace_back(shown.begin(), shown.end());
      if (atEachKey_) atEachKey_();
    }
    return status;
  }
  void wait() override { keys_.wait(); }
  void discard_pending() override { keys_.discard_pending(); }

 private:
  Keyboard& keys_;
  const MemoryDisplay& display_;
  std::vector<std::string>& screens_;
  std::function<void()> atEachKey_;
};

}  // namespace mapbrowser::testing

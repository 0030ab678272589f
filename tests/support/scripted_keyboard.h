// A keyboard that hands out a fixed list of keys, then reports no key (or the end of input). An
// empty key in the list is a key without a keyString (Alt-Space, Ctrl-Up).
#pragma once

#include <deque>
#include <string>

#include "console/keyboard.h"

namespace mapbrowser::testing {

class ScriptedKeyboard : public Keyboard {
 public:
  ScriptedKeyboard() = default;
  explicit ScriptedKeyboard(std::deque<std::string> keys) : keys_(std::move(keys)) {}

  void add(std::string key) { keys_.push_back(std::move(key)); }
  // Once the keys are used up, poll reports the end of input instead of no key.
  void end_input_when_done(bool end) { endWhenDone_ = end; }

  PollStatus poll(std::string& key) override {
    ++polls_;
    if (keys_.empty()) {
      return endWhenDone_ ? PollStatus::end_of_input : PollStatus::none;
    }
    key = keys_.front();
    keys_.pop_front();
    return key.empty() ? PollStatus::key_without_code : PollStatus::key;
  }
  // A scripted keyboard never gets more keys by waiting: waiting on an empty script is a
  // test that would hang, so it ends the input instead.
  void wait() override {
    ++waits_;
    if (keys_.empty()) endWhenDone_ = true;
  }
  void discard_pending() override { ++discards_; }

  std::size_t remaining() const { return keys_.size(); }
  int polls() const { return polls_; }
  int waits() const { return waits_; }
  int discards() const { return discards_; }

 private:
  std::deque<std::string> keys_;
  bool endWhenDone_ = false;
  int polls_ = 0;
  int waits_ = 0;
  int discards_ = 0;
};

}  // namespace mapbrowser::testing

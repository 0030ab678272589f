/*
 * Takes in whatever input has arrived, then hands out one decoded key a call; the end of input is
 * reported only once the decoder yields no more.
 */
#include "host/terminal_keyboard.h"

namespace mapbrowser {

PollStatus TerminalKeyboard::poll(std::string& key) {
  terminal_.read_input();
  if (auto next = terminal_.decoder().next_key(KeyClock::now())) {
    key = std::move(*next);
    return PollStatus::key;
  }
  // Keys that came before the hang-up are still delivered first.
  return terminal_.input_ended() ? PollStatus::end_of_input : PollStatus::none;
}

void TerminalKeyboard::wait() {
  if (terminal_.decoder().has_key()) return;
  terminal_.wait(terminal_.decoder().deadline());
}

void TerminalKeyboard::discard_pending() {
  // Input not yet read must reach the decoder first, or it would survive the discard.
  terminal_.read_input();
  terminal_.decoder().discard_pending();
}

}  // namespace mapbrowser

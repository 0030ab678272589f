#include "host/terminal/terminal_keyboard.h"

#include <csignal>

#include "console/stop_request.h"
#include "host/terminal/linux_vt_modifiers.h"

namespace mapbrowser {

TerminalKeyboard::TerminalKeyboard(Terminal& terminal)
    : terminal_(terminal), onLinuxVt_(vt_modifiers(terminal.input_fd()) >= 0) {}

PollStatus TerminalKeyboard::poll(std::string& key) {
  terminal_.read_input();
  while (auto next = terminal_.decoder().next_key(KeyClock::now())) {
    key = std::move(*next);
    if (onLinuxVt_ && !key.empty()) {
      const int modifiers = vt_modifiers(terminal_.input_fd());
      // Empty for a combination the PC keyboard does not deliver.
      if (modifiers > 0) key = with_vt_modifiers(key, modifiers);
    }
    return key.empty() ? PollStatus::key_without_code : PollStatus::key;
  }
  // Keys that came before the hang-up are still delivered first. The end of a terminal's input
  // is its hang-up, whether or not its SIGHUP has come yet: the run ends as SIGHUP ends it.
  if (terminal_.input_ended()) note_stop_request(SIGHUP);
  return PollStatus::none;
}

void TerminalKeyboard::wait() {
  if (terminal_.decoder().has_key()) return;
  terminal_.wait(terminal_.decoder().deadline());
}

void TerminalKeyboard::discard_pending() {
  terminal_.discard_input();
}

}  // namespace mapbrowser

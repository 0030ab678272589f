#include "host/windows_console/console_keyboard.h"

#include <array>

#include "host/windows_console/console_keys.h"

namespace mapbrowser::windows {
namespace {
constexpr DWORD size_recheck_ms = 500;
}  // namespace

void ConsoleKeyboard::read_events() {
  std::array<INPUT_RECORD, 64> records{};
  DWORD waiting = 0;
  // Keys typed ahead past one batch wait in the console's buffer: a paste or a key held down
  // costs no memory here.
  while (pending_.empty() && GetNumberOfConsoleInputEvents(input_, &waiting) && waiting > 0) {
    DWORD got = 0;
    if (!ReadConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &got)) {
      return;
    }
    for (DWORD index = 0; index < got; ++index) {
      const INPUT_RECORD& record = records[index];
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT && display_ != nullptr) {
        display_->note_resize();
      } else if (record.EventType == KEY_EVENT) {
        // A key without a keyString is kept as an empty one: it answers a prompt for any key.
        const std::string key = pc_key(record.Event.KeyEvent);
        if (key.empty() && !is_key_press(record.Event.KeyEvent)) continue;
        // A key held down comes as one event with a count, as the PC's typematic repeat does;
        // it is kept once with its count.
        pending_.push_back({key, std::max<WORD>(record.Event.KeyEvent.wRepeatCount, 1)});
      }
    }
  }
}

PollStatus ConsoleKeyboard::poll(std::string& key) {
  if (pending_.empty()) read_events();
  if (pending_.empty()) return PollStatus::none;
  PendingKey& next = pending_.front();
  key = next.key;
  if (--next.repeats == 0) pending_.pop_front();
  return key.empty() ? PollStatus::key_without_code : PollStatus::key;
}

void ConsoleKeyboard::wait() {
  if (!pending_.empty()) return;
  // The input handle is signalled while it holds any event, a key release or a focus change
  // too: those are read and dropped by the poll that follows.
  const HANDLE handles[] = {input_, wakeUp_};
  // While the console is too small, the wait ends now and then, so that the next flush looks
  // at its size again: a window made larger sends no event when its buffer stays as it is.
  const bool notice = display_ != nullptr && !display_->shows_screen();
  WaitForMultipleObjects(wakeUp_ != nullptr ? 2 : 1, handles, FALSE,
                         notice ? size_recheck_ms : INFINITE);
}

void ConsoleKeyboard::discard_pending() {
  // However much was typed ahead, a batch at a time; the size changes among it are noted.
  do {
    pending_.clear();
    read_events();
  } while (!pending_.empty());
}

}  // namespace mapbrowser::windows

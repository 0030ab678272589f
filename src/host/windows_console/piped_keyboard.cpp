#include "host/windows_console/piped_keyboard.h"

namespace mapbrowser::windows {

PollStatus PipedKeyboard::poll(std::string& key) {
  char byte = 0;
  DWORD got = 0;
  // A pipe whose writer has gone reports an error rather than 0 bytes: either is the end.
  if (!ReadFile(input_, &byte, 1, &got, nullptr) || got != 1) return PollStatus::end_of_input;
  key.assign(1, byte);
  return PollStatus::key;
}

}  // namespace mapbrowser::windows

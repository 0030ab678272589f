#include "host/terminal/stream_keyboard.h"

#include <unistd.h>

#include <cerrno>

namespace mapbrowser {

PollStatus StreamKeyboard::poll(std::string& key) {
  char byte = 0;
  for (;;) {
    const ssize_t got = ::read(fd_, &byte, 1);
    if (got == 1) {
      key.assign(1, byte);
      return PollStatus::key;
    }
    // A signal came: the caller looks at what it asked for (an end, a stop) before waiting on.
    if (got < 0 && errno == EINTR) return PollStatus::none;
    return PollStatus::end_of_input;
  }
}

}  // namespace mapbrowser

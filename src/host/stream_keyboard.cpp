/*
 * Turns each byte read from a descriptor into one key.
 */
#include "host/stream_keyboard.h"

#include <unistd.h>

#include <cerrno>

#include "console/stop_request.h"

namespace mapbrowser {

PollStatus StreamKeyboard::poll(std::string& key) {
  char byte = 0;
  for (;;) {
    const ssize_t got = ::read(fd_, &byte, 1);
    if (got == 1) {
      key.assign(1, byte);
      return PollStatus::key;
    }
    if (got < 0 && errno == EINTR) {
      // An interrupted read is retried unless a stop was requested.
      if (stop_request() != 0) return PollStatus::none;
      continue;
    }
    // Read errors other than EINTR count as the end too.
    return PollStatus::end_of_input;
  }
}

}  // namespace mapbrowser

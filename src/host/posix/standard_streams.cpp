/*
 * Repeats write(2) until no bytes are left, retrying after EINTR.
 */
#include "host/posix/standard_streams.h"

#include <unistd.h>

#include <cerrno>

namespace mapbrowser {

bool write_whole(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // A short write is normal: if 3 of 10 bytes went out, the next turn sends 7.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void write_standard_output(std::string_view bytes) {
  write_whole(STDOUT_FILENO, bytes);
}

}  // namespace mapbrowser

/*
 * Shortens CR LF according to the terminal's output flags at the moment of the call, copying the
 * text only if it holds a CR and the terminal adds its own.
 */
#include "host/posix/terminal_line_ends.h"

#include <termios.h>
#include <unistd.h>

namespace mapbrowser {

bool terminal_adds_carriage_returns(int fd) {
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) return false;
  return (settings.c_oflag & OPOST) != 0 && (settings.c_oflag & ONLCR) != 0;
}

std::string line_feeds_alone(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the CR right before the LF goes: "a\r\r\n" becomes "a\r\n".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::string_view bytes_for_stream(int fd, std::string_view bytes, std::string& storage) {
  if (bytes.find('\r') == std::string_view::npos || !terminal_adds_carriage_returns(fd)) {
    return bytes;
  }
  storage = line_feeds_alone(bytes);
  // The view points into `storage`, which must stay unchanged while it is used.
  return storage;
}

}  // namespace mapbrowser

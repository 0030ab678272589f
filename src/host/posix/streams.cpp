/*
 * Reads, writes, opens and copies streams by descriptor number; reads and writes that a signal
 * interrupts are tried again. Output text passes through write_whole, which first adapts the line
 * ends to a terminal and then writes until nothing is left. Failures come back in the return value
 * where there is one: an errno, a negative descriptor or a count of 0, depending on the call.
 */
#include "host/common/streams.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/posix/terminal_line_ends.h"

namespace mapbrowser {

void use_standard_streams_as_bytes() {}

int write_whole(int stream, std::string_view bytes) {
  // A terminal that adds its own carriage returns gets each CR LF as the line feed alone, so
  // that CR LF reaches the screen, not CR CR LF.
  std::string terminalBytes;
  bytes = bytes_for_stream(stream, bytes, terminalBytes);
  while (!bytes.empty()) {
    const ssize_t written = ::write(stream, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      // A stream left non-blocking (a terminal another program set so) takes the rest once
      // it has room.
      pollfd watch{stream, POLLOUT, 0};
      ::poll(&watch, 1, 100);
      continue;
    }
    if (written < 0) return errno;
    // No progress and no errno to report: another try could loop forever, so this counts as a
    // failure.
    if (written == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

bool means_disk_full(int failure) {
  return failure == ENOSPC || failure == EDQUOT || failure == EFBIG;
}

void write_standard_output(std::string_view bytes) {
  write_whole(standard_output, bytes);
}

int read_byte(int stream, char& byte) {
  for (;;) {
    const ssize_t got = ::read(stream, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    // End of input and a failed read both give 0, and `byte` is then left as it was.
    return got > 0 ? 1 : 0;
  }
}

int close_stream(int stream) {
  // Linux has already freed the descriptor when close reports EINTR; closing again could hit a
  // number reused meanwhile.
  return ::close(stream) != 0 && errno != EINTR ? errno : 0;
}

int copy_stream(int stream) {
  // Above the standard streams, so that a redirection never takes their numbers.
  return ::fcntl(stream, F_DUPFD_CLOEXEC, 3);
}

int copy_standard_stream(int stream) {
  return copy_stream(stream);
}

void rewind_stream(int stream) {
  ::lseek(stream, 0, SEEK_SET);
}

bool is_terminal(int stream) {
  return ::isatty(stream) == 1;
}

void clear_terminal(int stream) {
  write_whole(stream, "\x1b[H\x1b[2J");
}

int open_null_device(bool forOutput) {
  return ::open("/dev/null", (forOutput ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
}

std::string temporary_directory() {
  const char* named = std::getenv("TMPDIR");
  return named != nullptr && *named != '\0' ? named : "/tmp";
}

int open_unnamed_temporary(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // EOPNOTSUPP comes from a file system without O_TMPFILE, EISDIR from a kernel that does not know
  // the flag. Only then is a named file made, and unlinked at once so that it lasts no longer than
  // its open descriptors.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
  std::string name = directory + "/mapshell-pipe-XXXXXX";
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

int open_for_reading(const std::string& path) {
  // O_NONBLOCK keeps the open of a FIFO that has no writer from waiting for one.
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

std::size_t read_at(int stream, char* buffer, std::size_t size, std::uint64_t offset) {
  for (;;) {
    const ssize_t got = ::pread(stream, buffer, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  }
}

void wait_for_one_key(int stream) {
  termios saved{};
  const bool terminal = ::tcgetattr(stream, &saved) == 0;
  if (terminal) {
    termios raw = saved;
    // ISIG is left as it was, so Ctrl-C can still raise its signal during the wait.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(stream, TCSANOW, &raw);
  }
  char key = 0;
  while (::read(stream, &key, 1) < 0 && errno == EINTR) {
  }
  if (terminal) ::tcsetattr(stream, TCSANOW, &saved);
}

}  // namespace mapbrowser

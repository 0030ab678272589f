// mapbrowser_bench_floor: the least a program can do to show the browser's first frame. It reads
// its folder once, as the browser must to list the maps, and writes the frame it is given (the
// browser's own bytes, taken by the benchmark from the browser's run) in one write, then waits
// to be ended. The terminal's output is made raw first, so that every byte reaches the screen as
// the browser's did, and the echo is switched off, so that what the terminal answers to the
// frame's questions stays unshown.
#include <dirent.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  termios settings{};
  if (::tcgetattr(0, &settings) == 0) {
    ::cfmakeraw(&settings);
    ::tcsetattr(0, TCSANOW, &settings);
  }
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return 1;
  // The entries themselves are not needed: the names are in the frame.
  alignas(dirent64) char entries[32768];
  while (::getdents64(folder, entries, sizeof entries) > 0) {
  }
  ::close(folder);
  const char* frame = argv[1];
  std::size_t left = std::strlen(frame);
  while (left > 0) {
    const ssize_t written = ::write(1, frame, left);
    if (written <= 0) return 1;
    frame += written;
    left -= static_cast<std::size_t>(written);
  }
  for (;;) ::pause();
}

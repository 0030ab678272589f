// mapbrowser_bench_game: the game the benchmark's browser starts on P. It notes when it started
// (the monotonic clock, in nanoseconds, a line appended to game-starts.txt in its folder) and
// ends at once, so that the time from the key to the game's start can be measured.
#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <string>

int main() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const std::string line =
      std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec) + "\n";
  const int file = ::open("game-starts.txt", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (file < 0) return 1;
  const bool written = ::write(file, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(file);
  return written ? 0 : 1;
}

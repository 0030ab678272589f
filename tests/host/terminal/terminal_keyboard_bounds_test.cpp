// The terminal keyboard over input that holds far more keys than it decodes at a time: what it
// has not taken stays with the kernel, every key comes in order, and a sequence that the limit
// left half read is still one key however long the keys before it took.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "console/key_codes.h"
#include "host/terminal/terminal.h"
#include "host/terminal/terminal_keyboard.h"

namespace mapbrowser {
namespace {

int unread_bytes(int fd) {
  int count = 0;
  return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

TEST(TerminalKeyboardBounds, KeysTypedAheadWaitInTheKernelAndComeInOrder) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // Up comes last, its ESC the last byte of a read of 4096.
  const std::size_t letters = 4 * 4096 - 1;
  std::string typed(letters, 'a');
  typed += "\x1b[A";
  ASSERT_EQ(::write(pipeFds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  Terminal terminal(pipeFds[0], -1, pipeFds[0]);
  TerminalKeyboard keyboard(terminal);

  std::string key;
  ASSERT_EQ(keyboard.poll(key), PollStatus::key);
  // One read at most beyond the few keys it holds.
  EXPECT_GT(unread_bytes(pipeFds[0]), static_cast<int>(letters / 2));

  std::size_t gotLetters = 1;
  std::vector<std::string> rest;
  for (;;) {
    const PollStatus status = keyboard.poll(key);
    if (status == PollStatus::none) break;
    ASSERT_EQ(status, PollStatus::key);
    if (key == "a" && rest.empty()) {
      // A key slower than the escape delay (one that draws a map view), once the ESC is read.
      if (gotLetters == letters - 100)
        std::this_thread::sleep_for(2 * TerminalInputDecoder::default_escape_delay);
      ++gotLetters;
    } else {
      rest.push_back(key);
    }
  }
  EXPECT_EQ(gotLetters, letters);
  EXPECT_EQ(rest, std::vector<std::string>{scan::extended_key(scan::up)});
  ::close(pipeFds[1]);
}

}  // namespace
}  // namespace mapbrowser

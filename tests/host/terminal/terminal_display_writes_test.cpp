// How many writes the terminal gets: its changes of state (the cursor hidden, the colours reset)
// go with the next frame, and the frame drawn before a hand-over goes with the hand-over, so that
// the start reaches its first page in few writes. The output is a packet socket, on which every
// write stays one packet.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/terminal/terminal.h"
#include "host/terminal/terminal_display.h"

namespace mapbrowser {
namespace {

class TerminalDisplayWrites : public ::testing::Test {
 protected:
  TerminalDisplayWrites() {
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends_), 0);
    ::fcntl(ends_[1], F_SETFL, O_NONBLOCK);
    input_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  }
  ~TerminalDisplayWrites() override {
    for (const int fd : {ends_[0], ends_[1], input_}) ::close(fd);
  }

  // The writes that reached the terminal since the last call, one string each.
  std::vector<std::string> writes() {
    std::vector<std::string> packets;
    char buffer[65536];
    for (ssize_t got; (got = ::recv(ends_[1], buffer, sizeof buffer, 0)) > 0;) {
      packets.emplace_back(buffer, static_cast<std::size_t>(got));
    }
    return packets;
  }

  static ScreenMemory screen_of(char glyph) {
    ScreenMemory memory{};
    for (std::size_t i = 0; i < memory.size(); i += 2) {
      memory[i] = static_cast<std::uint8_t>(glyph);
      memory[i + 1] = 0x07;
    }
    return memory;
  }

  int ends_[2] = {-1, -1};
  int input_ = -1;
};

TEST_F(TerminalDisplayWrites, TheFrameBeforeAHandOverGoesWithIt) {
  Terminal terminal(input_, ends_[0]);
  TerminalDisplay display(terminal, TerminalCapabilities{});
  display.open();
  EXPECT_TRUE(writes().empty());  // the hidden cursor waits for the first frame

  display.flush_before_hand_over(screen_of('a'), DisplayCursor{12, 28, true, 0});
  EXPECT_TRUE(writes().empty());
  display.release(Borrower::folder_work);
  const std::vector<std::string> handOver = writes();
  ASSERT_EQ(handOver.size(), 1u);
  EXPECT_TRUE(handOver[0].starts_with("\x1b[?25l")) << handOver[0];
  EXPECT_NE(handOver[0].find('a'), std::string::npos);
  EXPECT_TRUE(handOver[0].ends_with("\x1b[0m")) << handOver[0];

  // Taken back: the cursor hidden again goes out with the next frame.
  display.reclaim_without_asking();
  EXPECT_TRUE(writes().empty());
  display.flush(screen_of('b'), DisplayCursor{1, 1, false, 0});
  const std::vector<std::string> frame = writes();
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_TRUE(frame[0].starts_with("\x1b[?25l")) << frame[0];
  EXPECT_NE(frame[0].find('b'), std::string::npos);
}

}  // namespace
}  // namespace mapbrowser

// The input decoder when Esc is typed just before the terminal answers a cursor question or the
// image query: both arrive in one read, and neither may swallow the other.
#include <gtest/gtest.h>

#include "host/terminal/terminal_input_decoder.h"

namespace mapbrowser {
namespace {

using namespace std::chrono_literals;

const KeyClock::time_point t0{};

TEST(TerminalInputDecoderEscBeforeAnswer, EscIsAKeyAndTheAnswerIsTaken) {
  for (const char* answer : {"\x1b[24;1R", "\x1b[?7;3R"}) {
    TerminalInputDecoder decoder;
    decoder.expect_cursor_answer(t0);
    decoder.feed(std::string("\x1b") + answer + "p", t0);
    EXPECT_FALSE(decoder.cursor_question_outstanding()) << answer;
    EXPECT_TRUE(decoder.take_cursor_answer().has_value()) << answer;
    EXPECT_EQ(decoder.next_key(t0 + 1s), "\x1b");
    EXPECT_EQ(decoder.next_key(t0 + 1s), "p");
    EXPECT_FALSE(decoder.next_key(t0 + 1s));
  }
  // The image query's answers are told by their own shapes.
  for (const char* answer : {"\x1b[6;16;8t", "\x1b[4;400;640t", "\x1b[?62;4c"}) {
    TerminalInputDecoder decoder;
    decoder.feed(std::string("\x1b") + answer + "p", t0);
    const ImageAnswers taken = decoder.take_image_answers();
    EXPECT_TRUE(taken.cellWidth > 0 || taken.areaWidth > 0 || taken.deviceAttributes) << answer;
    EXPECT_EQ(decoder.next_key(t0 + 1s), "\x1b") << answer;
    EXPECT_EQ(decoder.next_key(t0 + 1s), "p");
  }
  // Without a question the same bytes are still Alt with a function key (here Alt-F3).
  TerminalInputDecoder decoder;
  decoder.feed("\x1b\x1b[1;5R", t0);
  EXPECT_NE(decoder.next_key(t0 + 1s), "\x1b");
}

}  // namespace
}  // namespace mapbrowser

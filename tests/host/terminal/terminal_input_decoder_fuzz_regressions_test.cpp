// Inputs on which the input decoder fuzzer found faults, kept as plain cases so that they are
// checked on every test run (under the sanitizers) and not only while fuzzing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_codes.h"
#include "host/terminal/terminal_input_decoder.h"

namespace mapbrowser {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> decode(std::string_view bytes) {
  const KeyClock::time_point t0{};
  TerminalInputDecoder decoder;
  decoder.feed(bytes, t0);
  std::vector<std::string> keys;
  while (auto key = decoder.next_key(t0 + 1s)) keys.push_back(*key);
  return keys;
}

// An SS3 sequence with a run of modifier digits too long for an int overflowed while the
// number was gathered. Any such modifier is none the PC knows; leading zeros change nothing.
TEST(TerminalInputDecoderFuzzRegressions, LongSs3ModifierDigits) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> keys;
  };
  const std::vector<Case> cases = {
      {"found by the fuzzer", "\x1bO777777777777R", {}},
      {"then an ordinary key",
       "\x1bO99999999999999999999P"
       "a",
       {"a"}},
      {"keypad key with a long modifier", "\x1bO12345678901p", {}},
      {"leading zeros keep Ctrl-F1", "\x1bO000000000000005P", {scan::extended_key(94)}},
  };
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

}  // namespace
}  // namespace mapbrowser

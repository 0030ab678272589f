// Fuzzes the terminal input decoder. Whatever a terminal (or a program writing to it) sends, the
// decoder must only ever hand the key loop keyStrings it can act on, no more keys than bytes,
// the same keys however the bytes are cut into reads, and nothing from a sequence it drops.
//
// The first byte picks one of three runs:
//   0  any bytes, cut into reads at small gaps: the keys equal those of one read of all of them;
//   1  any bytes mixed with polls, pauses, cursor questions and discards: the keys stay valid;
//   2  a string of known sequences (cut anywhere): the keys are exactly the ones they stand for.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/key_codes.h"
#include "host/terminal/terminal_input_decoder.h"
#include "printable.h"

namespace mapbrowser {
namespace {

using namespace std::chrono_literals;
using Keys = std::vector<std::string>;

constexpr auto escape_delay = TerminalInputDecoder::default_escape_delay;
const KeyClock::time_point t0{};

[[noreturn]] void fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "input decoder property broken: %s %s\n", what, printable(detail).c_str());
  std::abort();
}

// One byte, never NUL (an ordinary key has a character code), NUL and a delivered scan code,
// one whole UTF-8 character beyond ASCII that code page 437 has no byte for, or empty: a key
// pressed that the PC keyboard gives no code for.
void check_key(const std::string& key) {
  if (key.empty()) return;
  if (key.size() == 1) {
    if (key[0] == '\0') fail("one-byte key 0");
    return;
  }
  if (key[0] != '\0') {
    const cp437::Utf8Character character = cp437::read_utf8(key);
    if (character.length != key.size()) fail("malformed key", key);
    const char32_t c = character.codePoint;
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) fail("no Unicode character", key);
    if (cp437::from_unicode(character.codePoint)) fail("a character with a byte, as UTF-8", key);
    return;
  }
  if (key.size() != 2) fail("malformed key", key);
  if (!scan::is_delivered(static_cast<unsigned char>(key[1]))) fail("undelivered scan code", key);
}

void take_keys(TerminalInputDecoder& decoder, KeyClock::time_point now, Keys& keys) {
  while (std::optional<std::string> key = decoder.next_key(now)) {
    check_key(*key);
    keys.push_back(std::move(*key));
  }
}

// Once the escape delay has passed since the last byte, nothing may be held back any more.
void settle(TerminalInputDecoder& decoder, KeyClock::time_point lastByte, Keys& keys) {
  take_keys(decoder, lastByte + escape_delay, keys);
  if (decoder.deadline()) fail("bytes still held back after the escape delay");
  if (decoder.has_key()) fail("a key left after draining");
}

struct Piece {
  std::string bytes;
  std::chrono::milliseconds gap{0};  // since the previous piece
};

// Run 0: the same bytes in one read and in pieces, each piece within the escape delay of the
// one before, with polls before and after each read as the key loop makes them.
void whole_against_pieces(FuzzedDataProvider& data) {
  const bool question = data.ConsumeBool();
  std::vector<Piece> pieces;
  std::string whole;
  // Within the question's lifetime in total, so that both runs see it outstanding alike.
  std::chrono::milliseconds elapsed{0};
  const auto budget = TerminalInputDecoder::question_lifetime - 2 * escape_delay;
  while (data.remaining_bytes() > 0) {
    Piece piece;
    const auto length = data.ConsumeIntegralInRange<std::size_t>(1, 16);
    piece.gap = std::chrono::milliseconds(
        data.ConsumeIntegralInRange<int>(0, static_cast<int>(escape_delay.count()) - 1));
    if (elapsed + piece.gap > budget) piece.gap = 0ms;
    elapsed += piece.gap;
    piece.bytes = data.ConsumeBytesAsString(length);
    if (piece.bytes.empty()) break;
    whole += piece.bytes;
    pieces.push_back(std::move(piece));
  }

  TerminalInputDecoder one;
  if (question) one.expect_cursor_answer(t0);
  Keys oneKeys;
  one.feed(whole, t0);
  take_keys(one, t0, oneKeys);
  settle(one, t0, oneKeys);

  TerminalInputDecoder cut;
  if (question) cut.expect_cursor_answer(t0);
  Keys cutKeys;
  KeyClock::time_point now = t0;
  for (const Piece& piece : pieces) {
    now += piece.gap;
    take_keys(cut, now, cutKeys);
    cut.feed(piece.bytes, now);
    take_keys(cut, now, cutKeys);
  }
  settle(cut, now, cutKeys);

  if (oneKeys.size() > whole.size()) fail("more keys than bytes", whole);
  if (oneKeys != cutKeys) fail("keys depend on how the bytes were cut", whole);
  if (one.take_cursor_answer() != cut.take_cursor_answer()) {
    fail("cursor answer depends on how the bytes were cut", whole);
  }
}

// Run 1: anything the key loop and the screen code may do, in any order.
void free_play(FuzzedDataProvider& data) {
  TerminalInputDecoder decoder;
  KeyClock::time_point now = t0;
  std::optional<KeyClock::time_point> lastByte;
  std::size_t bytes = 0;
  Keys keys;
  while (data.remaining_bytes() > 0) {
    switch (data.ConsumeIntegralInRange<int>(0, 6)) {
      case 0:
      case 1: {
        const std::string piece =
            data.ConsumeBytesAsString(data.ConsumeIntegralInRange<std::size_t>(0, 24));
        decoder.feed(piece, now);
        bytes += piece.size();
        if (!piece.empty()) lastByte = now;
        break;
      }
      case 2:
        now += std::chrono::milliseconds(data.ConsumeIntegralInRange<int>(0, 2500));
        break;
      case 3:
        take_keys(decoder, now, keys);
        break;
      case 4:
        decoder.expect_cursor_answer(now);
        break;
      case 5:
        // An answer is handed over once.
        if (decoder.take_cursor_answer() && decoder.take_cursor_answer()) fail("answer twice");
        break;
      case 6:
        decoder.discard_pending();
        if (decoder.has_key() || decoder.deadline()) fail("discard left something");
        break;
    }
    if (const auto deadline = decoder.deadline()) {
      if (!lastByte || *deadline != *lastByte + escape_delay) fail("deadline not from last byte");
    }
  }
  if (lastByte) settle(decoder, std::max(now, *lastByte), keys);
  if (keys.size() > bytes) fail("more keys than bytes");
}

std::string ext(int code) {
  return scan::extended_key(code);
}

// A key pressed that has no keyString.
const std::string uncoded;

struct Sequence {
  std::string bytes;
  Keys keys;
  // Decided only by the escape delay: the sequence must be followed by a pause.
  bool needsPause = false;
};

// Sequences and what each stands for; every one of them is whole and cannot run on into the
// next, except the ones marked, which the run follows with a pause.
const std::vector<Sequence>& sequences() {
  static const std::vector<Sequence> table = {
      // Ordinary keys.
      {"a", {"a"}},
      {"P", {"P"}},
      {"O", {"O"}},
      {"[", {"["}},
      {"~", {"~"}},
      {" ", {" "}},
      {"\r", {"\r"}},
      {"\n", {"\r"}},
      {"\t", {"\t"}},
      {"\x7f", {"\b"}},
      {"\x03", {"\x03"}},
      {std::string(1, '\0'), {ext(3)}},
      {"\xc3\xa9", {"\x82"}},
      {"\xe2\x96\x84", {"\xdc"}},
      // Extended keys in their terminal forms.
      {"\x1b[A", {ext(72)}},
      {"\x1b[B", {ext(80)}},
      {"\x1b[C", {ext(77)}},
      {"\x1b[D", {ext(75)}},
      {"\x1b[H", {ext(71)}},
      {"\x1b[F", {ext(79)}},
      {"\x1b[1~", {ext(71)}},
      {"\x1b[4~", {ext(79)}},
      {"\x1b[2~", {ext(82)}},
      {"\x1b[3~", {ext(83)}},
      {"\x1b[5~", {ext(73)}},
      {"\x1b[6~", {ext(81)}},
      {"\x1bOA", {ext(72)}},
      {"\x1bOH", {ext(71)}},
      {"\x1bOP", {ext(59)}},
      {"\x1b[[A", {ext(59)}},
      {"\x1b[[E", {ext(63)}},
      {"\x1b[11~", {ext(59)}},
      {"\x1b[15~", {ext(63)}},
      {"\x1b[24~", {ext(134)}},
      {"\x1b[1;2P", {ext(84)}},
      {"\x1b[1;5P", {ext(94)}},
      {"\x1bO5P", {ext(94)}},
      {"\x1b[1;5R", {ext(96)}},  // no question is outstanding here
      {"\x1b[24;5~", {ext(138)}},
      {"\x1b[1;5D", {ext(115)}},
      {"\x1b[5;5~", {ext(132)}},
      {"\x1b[11^", {ext(94)}},
      {"\x1b[Z", {ext(15)}},
      {"\x1bq", {ext(16)}},
      {"\x1bM", {ext(50)}},
      {"\x1b"
       "1",
       {ext(120)}},
      {"\x1b=", {ext(131)}},
      {"\x1b\x1b[11~", {ext(104)}},
      {"\x1b\x1bq", {"\x1b", ext(16)}},
      {"\x1bOp", {"0"}},
      {"\x1bOM", {"\r"}},
      // Keys the PC keyboard gives no code for: one key without a code each.
      {"\x1b[1;5A", {uncoded}},
      {"\x1b[1;3H", {uncoded}},
      {"\x1b[1;9A", {uncoded}},
      {"\x1b\x1b[A", {uncoded}},
      {"\x1b[1;6P", {uncoded}},
      {"\x1b[2;5~", {uncoded}},
      {"\x1b[E", {uncoded}},
      {"\x1bOE", {uncoded}},
      {"\x1bO5A", {uncoded}},
      {"\x1b;", {uncoded}},
      {"\x1b\x7f", {uncoded}},
      {"\x1b\xc3\xa9", {uncoded}},
      {"\xe2\x82\xac", {"\xe2\x82\xac"}},
      {"\xf0\x9f\x98\x80", {"\xf0\x9f\x98\x80"}},
      // Reports and sequences nobody knows: nothing.
      {"\x1b[99~", {}},
      {"\x1b[200~", {}},
      {"\x1b[?25h", {}},
      {"\x1b[>1;2c", {}},
      {"\x1b[?1;2c", {}},
      {"\x1b[<0;10;20M", {}},
      {"\x1b[12;40R", {}},
      {"\x1b[1;2;3A", {}},
      {"\x1b[I", {}},
      {"\x1b[O", {}},
      {"\x1b[[Z", {}},
      {"\x80", {}},
      // Broken sequences: only what follows the break is a key.
      {"\x1b[1\x03", {"\x03"}},
      {"\xc3"
       "a",
       {"a"}},
      // Decided by the pause after them.
      {"\x1b", {"\x1b"}, true},
      {"\x1b\x1b", {"\x1b", "\x1b"}, true},
      {"\x1bO", {ext(24)}, true},
      {"\x1b[1;5", {}, true},
      {"\x1b[", {}, true},
      {"\xe2\x96", {}, true},
  };
  return table;
}

// Run 2: known sequences back to back, cut into reads anywhere; a pause follows each sequence
// that only the escape delay decides.
void known_sequences(FuzzedDataProvider& data) {
  const std::vector<Sequence>& table = sequences();
  std::vector<std::string> stretches(1);  // bytes between pauses
  Keys expected;
  while (data.remaining_bytes() > 0) {
    const Sequence& sequence = table[data.ConsumeIntegralInRange<std::size_t>(0, table.size() - 1)];
    stretches.back() += sequence.bytes;
    expected.insert(expected.end(), sequence.keys.begin(), sequence.keys.end());
    if (sequence.needsPause) stretches.emplace_back();
  }
  std::string all;
  for (const std::string& stretch : stretches) all += stretch;

  TerminalInputDecoder decoder;
  Keys keys;
  KeyClock::time_point now = t0;
  // The cuts come from the bytes themselves so that the run needs no more input.
  std::size_t cutSeed = all.size();
  for (const std::string& stretch : stretches) {
    std::string_view rest = stretch;
    while (!rest.empty()) {
      cutSeed = cutSeed * 1103515245u + 12345u;
      const std::size_t length = std::min<std::size_t>(rest.size(), 1 + (cutSeed >> 16) % 7);
      take_keys(decoder, now, keys);
      decoder.feed(rest.substr(0, length), now);
      take_keys(decoder, now, keys);
      rest.remove_prefix(length);
      now += 1ms;
    }
    settle(decoder, now, keys);
    now += escape_delay;
  }
  if (keys != expected) {
    std::string got;
    for (const std::string& key : keys) got += printable(key) + " ";
    std::fprintf(stderr, "keys: %s\n", got.c_str());
    fail("known sequences gave other keys", all);
  }
}

}  // namespace
}  // namespace mapbrowser

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  FuzzedDataProvider data(bytes + 1, size - 1);
  switch (bytes[0] % 3) {
    case 0:
      mapbrowser::whole_against_pieces(data);
      break;
    case 1:
      mapbrowser::free_play(data);
      break;
    default:
      mapbrowser::known_sequences(data);
      break;
  }
  return 0;
}

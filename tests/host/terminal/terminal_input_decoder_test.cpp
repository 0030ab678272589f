// The terminal input decoder: the sequences of xterm, VTE, rxvt, tmux and the Linux virtual
// terminal in, keyStrings out.
#include "host/terminal/terminal_input_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace mapbrowser {
namespace {

using namespace std::chrono_literals;

const KeyClock::time_point t0{};

std::string ext(int code) {
  return std::string(1, '\0') + static_cast<char>(code);
}

// The keys the bytes give once no more arrive, the decoder kept for what else it took.
std::vector<std::string> decode_with(TerminalInputDecoder& decoder, std::string_view bytes) {
  decoder.feed(bytes, t0);
  std::vector<std::string> keys;
  while (auto key = decoder.next_key(t0 + 1s)) keys.push_back(*key);
  return keys;
}

// Everything the bytes give once no more arrive.
std::vector<std::string> decode(std::string_view bytes) {
  TerminalInputDecoder decoder;
  return decode_with(decoder, bytes);
}

struct Case {
  const char* name;
  std::string bytes;
  std::vector<std::string> keys;
};

void expect_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
}

TEST(TerminalInputDecoder, OrdinaryKeys) {
  expect_cases({
      {"letters", "pM", {"p", "M"}},
      {"Enter as CR", "\r", {"\r"}},
      {"Enter as LF", "\n", {"\r"}},
      {"Backspace", "\x7f", {"\b"}},
      {"Ctrl-H", "\b", {"\b"}},
      {"Ctrl-C", "\x03", {"\x03"}},
      {"Tab", "\t", {"\t"}},
      {"Ctrl-@", std::string(1, '\0'), {ext(3)}},
      {"Esc alone", "\x1b", {"\x1b"}},
      {"Esc Esc", "\x1b\x1b", {"\x1b", "\x1b"}},
      {"Esc then key after the delay is fed separately",
       "\x1b\x1b"
       "a",
       {"\x1b", ext(30)}},
  });
}

TEST(TerminalInputDecoder, CursorKeysInEveryForm) {
  expect_cases({
      {"CSI arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {ext(72), ext(80), ext(77), ext(75)}},
      {"SS3 arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {ext(72), ext(80), ext(77), ext(75)}},
      {"Home forms", "\x1b[H\x1b[1~\x1b[7~\x1bOH", {ext(71), ext(71), ext(71), ext(71)}},
      {"End forms", "\x1b[F\x1b[4~\x1b[8~\x1bOF", {ext(79), ext(79), ext(79), ext(79)}},
      {"Insert Delete", "\x1b[2~\x1b[3~", {ext(82), ext(83)}},
      {"Page Up Down", "\x1b[5~\x1b[6~", {ext(73), ext(81)}},
      {"Shift-Up is Up", "\x1b[1;2A", {ext(72)}},
  });
}

TEST(TerminalInputDecoder, FunctionKeysInEveryForm) {
  expect_cases({
      {"xterm F1-F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
      {"VT220 F5-F12",
       "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68), ext(133), ext(134)}},
      {"rxvt F1-F4", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~", {ext(59), ext(60), ext(61), ext(62)}},
      {"Linux console F1-F5",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {ext(59), ext(60), ext(61), ext(62), ext(63)}},
      {"CSI P form", "\x1b[P", {ext(59)}},
  });
}

TEST(TerminalInputDecoder, Modifiers) {
  expect_cases({
      {"Shift-F1", "\x1b[1;2P", {ext(84)}},
      {"Ctrl-F1", "\x1b[1;5P", {ext(94)}},
      {"Alt-F1", "\x1b[1;3P", {ext(104)}},
      {"Shift-F10 Ctrl-F10 Alt-F10",
       "\x1b[21;2~\x1b[21;5~\x1b[21;3~",
       {ext(93), ext(103), ext(113)}},
      {"F11 and F12 modified",
       "\x1b[23;2~\x1b[24;2~\x1b[23;5~\x1b[24;5~\x1b[23;3~\x1b[24;3~",
       {ext(135), ext(136), ext(137), ext(138), ext(139), ext(140)}},
      {"Ctrl-F3 as CSI 1;5 R", "\x1b[1;5R", {ext(96)}},
      {"SS3 with modifier", "\x1bO5P", {ext(94)}},
      {"Ctrl cursor keys",
       "\x1b[1;5D\x1b[1;5C\x1b[1;5F\x1b[6;5~\x1b[1;5H\x1b[5;5~",
       {ext(115), ext(116), ext(117), ext(118), ext(119), ext(132)}},
      {"rxvt Ctrl keys", "\x1b[5^\x1b[11^", {ext(132), ext(94)}},
      {"rxvt Shift keys",
       "\x1b[7$\x1b[8$\x1b[5$\x1b[23$\x1b[a\x1b[d",
       {ext(71), ext(79), ext(73), ext(135), ext(72), ext(75)}},
      {"rxvt Ctrl arrows", "\x1bOd\x1bOc\x1bOa", {ext(115), ext(116)}},
      {"Shift-Tab", "\x1b[Z", {ext(15)}},
  });
}

TEST(TerminalInputDecoder, AltKeys) {
  expect_cases({
      {"Alt letters by row",
       "\x1bq\x1bp\x1b"
       "a\x1bl\x1bz\x1bm",
       {ext(16), ext(25), ext(30), ext(38), ext(44), ext(50)}},
      {"Alt capital is the same key", "\x1bQ", {ext(16)}},
      {"Alt digits, minus, equals",
       "\x1b"
       "1\x1b"
       "9\x1b"
       "0\x1b-\x1b=",
       {ext(120), ext(128), ext(129), ext(130), ext(131)}},
      {"Alt-O alone", "\x1bO", {ext(24)}},
      {"Alt with rxvt F1", "\x1b\x1b[11~", {ext(104)}},
  });
}

// A key pressed that the PC keyboard gives no keyString for: an empty one.
const std::string uncoded;

// What the PC keyboard would drop is a key without a keyString, one for each key pressed, and
// none of its bytes turns into a key; what is no key pressed (a stray answer, a broken or
// unknown sequence) gives nothing at all.
TEST(TerminalInputDecoder, KeysWithoutACodeLeakNothing) {
  expect_cases({
      {"Ctrl-Up Ctrl-Down", "\x1b[1;5A\x1b[1;5B", {uncoded, uncoded}},
      {"Alt with cursor keys", "\x1b[1;3A\x1b[1;3H\x1b[5;3~", {uncoded, uncoded, uncoded}},
      {"Alt cursor in rxvt", "\x1b\x1b[A", {uncoded}},
      {"Alt with Ctrl-Up in rxvt", "\x1b\x1b[1;5A", {uncoded}},
      {"Ctrl-Shift-F1", "\x1b[1;6P", {uncoded}},
      {"Ctrl Insert Delete", "\x1b[2;5~\x1b[3;5~", {uncoded, uncoded}},
      {"rxvt Ctrl-Shift", "\x1b[5@", {uncoded}},
      {"keypad 5", "\x1b[E\x1bOE\x1b[G", {uncoded, uncoded, uncoded}},
      {"Alt-Space", "\x1b ", {uncoded}},
      {"Alt punctuation", "\x1b;\x1b\r\x1b\x7f", {uncoded, uncoded, uncoded}},
      {"unknown CSI", "\x1b[99~\x1b[?25h\x1b[>1;2c\x1b[200~x", {"x"}},
      {"not a modifier", "\x1b[1;40A\x1b[5;17~\x1bO17P", {}},
      {"cursor answer without a question", "\x1b[12;40R\x1b[24;1R", {}},
      {"unknown Linux key", "\x1b[[Z", {}},
      {"unfinished CSI", "\x1b[1;5", {}},
      {"broken by a control byte", "\x1b[1\x03", {"\x03"}},
  });
}

TEST(TerminalInputDecoder, TypedUtf8) {
  expect_cases({
      {"e acute", "\xc3\xa9", {"\x82"}},
      {"pound", "\xc2\xa3", {"\x9c"}},
      {"lower half block", "\xe2\x96\x84", {"\xdc"}},
      // Without a byte, a character comes as itself, for the find line.
      {"euro has no byte", "\xe2\x82\xac", {"\xe2\x82\xac"}},
      {"a Cyrillic letter has none", "\xd0\xb6", {"\xd0\xb6"}},
      {"emoji has no byte", "\xf0\x9f\x98\x80", {"\xf0\x9f\x98\x80"}},
      {"ASCII spelt long", "\xe0\x81\x81", {}},
      // Not characters: a key without a code, as before.
      {"a character spelt long", "\xf0\x80\x9f\x98", {uncoded}},
      {"a surrogate", "\xed\xa0\x80", {uncoded}},
      {"past the last code point", "\xf4\x90\x80\x80", {uncoded}},
      {"stray continuation byte",
       "\x80"
       "a",
       {"a"}},
      {"broken sequence",
       "\xc3"
       "a",
       {"a"}},
      {"Alt with a non-ASCII key", "\x1b\xc3\xa9", {uncoded}},
  });
}

// A sequence split across reads is still one key, and no poll in between sees a key.
TEST(TerminalInputDecoder, SequencesInPieces) {
  const std::vector<std::vector<std::string>> splits = {
      {"\x1b", "[", "1", ";", "5", "D"},
      {"\x1b[1", ";5D"},
      {"\x1b[1;5", "D"},
  };
  for (const auto& pieces : splits) {
    TerminalInputDecoder decoder;
    for (const std::string& piece : pieces) {
      EXPECT_FALSE(decoder.next_key(t0)) << piece;
      decoder.feed(piece, t0);
    }
    EXPECT_EQ(decoder.next_key(t0), ext(115));
    EXPECT_FALSE(decoder.next_key(t0 + 1s));
  }
  TerminalInputDecoder utf8;
  utf8.feed("\xe2\x96", t0);
  EXPECT_FALSE(utf8.next_key(t0));
  utf8.feed("\x84", t0);
  EXPECT_EQ(utf8.next_key(t0), "\xdc");
}

TEST(TerminalInputDecoder, LoneEscapeWaitsForTheDelay) {
  TerminalInputDecoder decoder(30ms);
  decoder.feed("\x1b", t0);
  EXPECT_FALSE(decoder.next_key(t0 + 29ms));
  ASSERT_TRUE(decoder.deadline());
  EXPECT_EQ(*decoder.deadline(), t0 + 30ms);
  EXPECT_EQ(decoder.next_key(t0 + 30ms), "\x1b");
  EXPECT_FALSE(decoder.deadline());

  // The rest of a sequence within the delay makes it one key; the delay counts from the last byte.
  decoder.feed("\x1b", t0);
  decoder.feed("[", t0 + 20ms);
  EXPECT_FALSE(decoder.next_key(t0 + 40ms));
  decoder.feed("B", t0 + 45ms);
  EXPECT_EQ(decoder.next_key(t0 + 45ms), ext(80));

  // Keys before a held-back ESC come out at once.
  decoder.feed("a\x1b", t0);
  EXPECT_EQ(decoder.next_key(t0), "a");
  EXPECT_FALSE(decoder.next_key(t0));
  EXPECT_EQ(decoder.next_key(t0 + 1s), "\x1b");
}

TEST(TerminalInputDecoder, CursorAnswerOnlyWhileAsked) {
  struct AnswerCase {
    const char* bytes;
    CursorPosition position;
  };
  const AnswerCase answers[] = {{"\x1b[1;5R", {1, 5}},
                                {"\x1b[25;80R", {25, 80}},
                                {"\x1b[?7;3R", {7, 3}},
                                {"\x1b[?7;3;1R", {7, 3}}};
  for (const AnswerCase& c : answers) {
    TerminalInputDecoder decoder;
    decoder.expect_cursor_answer(t0);
    decoder.feed(std::string("x") + c.bytes + "y", t0);
    EXPECT_FALSE(decoder.cursor_question_outstanding());
    EXPECT_EQ(decoder.take_cursor_answer(), c.position) << c.bytes;
    EXPECT_FALSE(decoder.take_cursor_answer());
    // Keys around the answer stay, in order; the answer is no key.
    EXPECT_EQ(decoder.next_key(t0), "x");
    EXPECT_EQ(decoder.next_key(t0), "y");
    EXPECT_FALSE(decoder.next_key(t0 + 1s));
    // Once answered, the same bytes are Ctrl-F3 again (or nothing).
    decoder.feed("\x1b[1;5R", t0);
    EXPECT_EQ(decoder.next_key(t0), ext(96));
  }
  // A question never answered is forgotten in time, and the sequence is a key again.
  TerminalInputDecoder decoder;
  decoder.expect_cursor_answer(t0);
  EXPECT_FALSE(decoder.next_key(t0 + TerminalInputDecoder::question_lifetime));
  decoder.feed("\x1b[1;2R", t0 + TerminalInputDecoder::question_lifetime);
  EXPECT_EQ(decoder.next_key(t0 + TerminalInputDecoder::question_lifetime), ext(86));
}

TEST(TerminalInputDecoder, DiscardPending) {
  TerminalInputDecoder decoder;
  decoder.feed("ab\x1b[1", t0);
  decoder.discard_pending();
  EXPECT_FALSE(decoder.next_key(t0 + 1s));
  decoder.feed("c", t0);
  EXPECT_EQ(decoder.next_key(t0), "c");
}

// The answers to the map view's image query are never keys: kitty's reply, the device
// attributes that end them and the sizes of the cell and the text area; the keys around them
// stay as typed.
TEST(TerminalInputDecoder, ImageQueryAnswers) {
  struct AnswerCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> keys;
    bool kitty;
    bool attributes;
    bool sixel;
    int cellWidth;
    int areaWidth = 0;
  };
  const AnswerCase cases[] = {
      {"kitty, then its attributes",
       "a\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;22cb",
       {"a", "b"},
       true,
       true,
       false,
       10},
      {"kitty's reply ended by BEL", "\x1b_Gi=31;OK\ap", {"p"}, true, false, false, 0},
      {"kitty says no", "\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\p", {"p"}, false, false, false, 0},
      {"xterm with sixel", "\x1b[?63;1;2;4;6;9;15c", {}, false, true, true, 0},
      {"class 4 is no sixel", "\x1b[?4;6c", {}, false, true, false, 0},
      {"attributes without any", "\x1b[?c", {}, false, true, false, 0},
      {"the first attributes end the answers", "\x1b[?62;4c\x1b[?1;2c", {}, false, true, true, 0},
      {"a string cut short is dropped", "\x1b_Gi=31;O", {}, false, false, false, 0},
      {"the cell and the text area",
       "\x1b[6;20;10tq\x1b[4;500;800t\x1b[?62;4c",
       {"q"},
       false,
       true,
       true,
       10,
       800},
      {"a size not known yet is no answer", "\x1b[6;0;0t\x1b[4;0;0t", {}, false, false, false, 0},
      {"a later size replaces an earlier",
       "\x1b[6;16;8t\x1b[6;20;10t",
       {},
       false,
       false,
       false,
       10},
      {"the window's size in cells is neither", "\x1b[8;25;80t", {}, false, false, false, 0},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalInputDecoder decoder;
    EXPECT_EQ(decode_with(decoder, c.bytes), c.keys);
    const ImageAnswers answers = decoder.take_image_answers();
    EXPECT_EQ(answers.kitty, c.kitty);
    EXPECT_EQ(answers.deviceAttributes, c.attributes);
    EXPECT_EQ(answers.sixel, c.sixel);
    EXPECT_EQ(answers.cellWidth, c.cellWidth);
    if (c.cellWidth > 0) {
      EXPECT_EQ(answers.cellHeight, 20);
    }
    EXPECT_EQ(answers.areaWidth, c.areaWidth);
    if (c.areaWidth > 0) {
      EXPECT_EQ(answers.areaHeight, 500);
    }
    EXPECT_FALSE(decoder.take_image_answers().deviceAttributes);  // taken once
  }
}

// The terminal's largest sixel image comes in the same answers: only a read that succeeded
// (status 0) of the sixel item tells it, and no answer of the kind is ever a key.
TEST(TerminalInputDecoder, LargestSixelImageAnswer) {
  struct MaximumCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> keys;
    int width;
    int height;
  };
  const MaximumCase cases[] = {
      {"xterm's answers in full",
       "\x1b[?2;0;1000;1000S\x1b[6;16;8t\x1b[4;400;640t\x1b[?63;1;2;4c",
       {},
       1000,
       1000},
      {"between keys", "a\x1b[?2;0;4096;2048Sb", {"a", "b"}, 4096, 2048},
      {"a failed read tells nothing", "\x1b[?2;1;0Sq", {"q"}, 0, 0},
      {"the colour registers are another item", "\x1b[?1;0;256S", {}, 0, 0},
      {"a side of 0 tells nothing", "\x1b[?2;0;0;1000S", {}, 0, 0},
      {"a size beyond an int is dropped", "\x1b[?2;0;99999999999;1000S", {}, 0, 0},
      {"a later maximum replaces an earlier",
       "\x1b[?2;0;800;600S\x1b[?2;0;1000;900S",
       {},
       1000,
       900},
  };
  for (const MaximumCase& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalInputDecoder decoder;
    EXPECT_EQ(decode_with(decoder, c.bytes), c.keys);
    const ImageAnswers answers = decoder.take_image_answers();
    EXPECT_EQ(answers.sixelMaxWidth, c.width);
    EXPECT_EQ(answers.sixelMaxHeight, c.height);
  }
}

// A sequence that does not end within the limit is cut there and dropped as its bytes go on
// coming, up to its end: nothing of it becomes keys, whether it comes in one read or in many,
// and the key after it is the next key.
TEST(TerminalInputDecoder, SequencesBeyondTheLimitAreDroppedToTheirEnd) {
  const std::string body(10 * TerminalInputDecoder::sequence_limit, '1');
  const std::string semicolons(10 * TerminalInputDecoder::sequence_limit, ';');
  const std::vector<Case> cases = {
      {"an application string ended by ST", "\x1b_G" + body + "\x1b\\p", {"p"}},
      {"an application string ended by BEL", "\x1b_G" + body + "\ap", {"p"}},
      {"an ESC inside it ends nothing", "\x1b_G" + body + "\x1b" + body + "\x1b\\p", {"p"}},
      {"a control sequence's parameters", "\x1b[1" + semicolons + "1Ap", {"p"}},
      {"a key's number after many zeros", "\x1b[" + std::string(400, '0') + "3~p", {"p"}},
      {"its intermediates", "\x1b[1" + std::string(400, ' ') + "Ap", {"p"}},
      {"a broken byte ends it and is kept", "\x1b[" + body + "\x03", {"\x03"}},
      {"SS3's digits", "\x1bO" + body + "Pp", {"p"}},
      {"Alt with a control sequence", "\x1b\x1b[" + body + "Ap", {"p"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode(c.bytes), c.keys) << c.name << ", in one read";
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
      TerminalInputDecoder decoder;
      std::vector<std::string> keys;
      for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
        decoder.feed(std::string_view(c.bytes).substr(at, piece), t0);
        while (auto key = decoder.next_key(t0)) keys.push_back(*key);
      }
      while (auto key = decoder.next_key(t0 + 1s)) keys.push_back(*key);
      EXPECT_EQ(keys, c.keys) << c.name << ", in pieces of " << piece;
    }
  }
  // A pause of the escape delay ends what was cut: the bytes after it are keys again.
  TerminalInputDecoder decoder;
  decoder.feed("\x1b_G" + body, t0);
  EXPECT_FALSE(decoder.deadline());
  decoder.feed("ab", t0 + TerminalInputDecoder::default_escape_delay);
  EXPECT_EQ(decoder.next_key(t0 + 1s), "a");
  EXPECT_EQ(decoder.next_key(t0 + 1s), "b");
}

// The decoder says when it holds enough keys; a held-back ESC is decided only once the keys
// before it are taken, since the rest of its sequence may still wait unread behind them.
TEST(TerminalInputDecoder, RoomForKeysAndEscapesBehindThem) {
  TerminalInputDecoder decoder;
  decoder.feed(std::string(TerminalInputDecoder::waiting_key_limit - 1, 'a'), t0);
  EXPECT_TRUE(decoder.has_room());
  decoder.feed("a\x1b", t0);
  EXPECT_FALSE(decoder.has_room());
  for (std::size_t i = 0; i < TerminalInputDecoder::waiting_key_limit; ++i) {
    EXPECT_EQ(decoder.next_key(t0 + 1s), "a");
  }
  EXPECT_TRUE(decoder.has_room());
  decoder.feed("[A", t0 + 1s);
  EXPECT_EQ(decoder.next_key(t0 + 1s), ext(72));
  EXPECT_FALSE(decoder.next_key(t0 + 2s));

  // So is a cursor question: its answer may wait unread behind keys typed ahead, however long
  // they take.
  decoder.expect_cursor_answer(t0);
  decoder.feed(std::string(TerminalInputDecoder::waiting_key_limit, 'a'), t0);
  const auto late = t0 + 2 * TerminalInputDecoder::question_lifetime;
  for (std::size_t i = 0; i < TerminalInputDecoder::waiting_key_limit; ++i) {
    EXPECT_EQ(decoder.next_key(late), "a");
  }
  decoder.feed("\x1b[1;1R", late);
  EXPECT_FALSE(decoder.next_key(late));
  EXPECT_EQ(decoder.take_cursor_answer(), (CursorPosition{1, 1}));
}

}  // namespace
}  // namespace mapbrowser

// Reads what a terminal sends: its answers to the cursor question and to the image query, and
// its keys, turned into keyStrings: one byte for an ordinary key, 0 and the PC scan code for an
// extended key, the UTF-8 bytes of a character the PC set lacks. Pure: it reads no device and
// keeps no clock of its own, so the times that decide a lone Esc come from the caller.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/screen_memory.h"

namespace mapbrowser {

using KeyClock = std::chrono::steady_clock;

// What a terminal has said about images, in answer to the questions of an image query: the
// kitty graphics protocol's reply, its primary device attributes (which end every such query,
// and name sixel graphics among them), the size of a cell and of the text area in pixels, and
// the largest sixel image it shows, in pixels (0 where not told).
struct ImageAnswers {
  bool kitty = false;
  bool deviceAttributes = false;
  bool sixel = false;
  int cellWidth = 0;
  int cellHeight = 0;
  int areaWidth = 0;
  int areaHeight = 0;
  int sixelMaxWidth = 0;
  int sixelMaxHeight = 0;

  // Takes in answers that came after these: a later size replaces an earlier one, and the first
  // device attributes stay, since they end the answers to one query.
  void take_in(const ImageAnswers& later);
};

class TerminalInputDecoder {
 public:
  // How long a lone ESC waits for the rest of a sequence before it counts as the Esc key.
  static constexpr std::chrono::milliseconds default_escape_delay{50};
  // How long an unanswered cursor question stays outstanding, and longer while keys wait; a late
  // answer within it is still taken as the answer, and never as a key.
  static constexpr std::chrono::milliseconds question_lifetime{2000};
  // How many decoded keys may wait before the terminal is read further: the rest of what was
  // typed ahead stays in the kernel, so that a paste or a flood of keys costs no more memory.
  static constexpr std::size_t waiting_key_limit = 32;
  // The longest sequence taken as a key or an answer, far beyond any a terminal sends; one
  // longer is dropped, and one that never ends is cut here and dropped as it goes on.
  static constexpr std::size_t sequence_limit = 256;

  explicit TerminalInputDecoder(std::chrono::milliseconds escapeDelay = default_escape_delay)
      : escapeDelay_(escapeDelay) {}

  // Takes bytes as they arrived at `now`; whole keys in them become available at once.
  void feed(std::string_view bytes, KeyClock::time_point now);

  // The next key, if one is complete at `now`. A lone ESC becomes the Esc key once the escape
  // delay has passed since the last byte and the keys before it are taken (the rest of its
  // sequence may still wait unread behind them); an unfinished sequence then is dropped. A key
  // that the PC keyboard gives no keyString for (Alt-Space, Ctrl-Up) comes as an empty keyString:
  // it is still a key pressed. A character that code page 437 lacks comes as its UTF-8 bytes.
  std::optional<std::string> next_key(KeyClock::time_point now);

  // When held-back bytes will be decided without more input, if any are held back.
  std::optional<KeyClock::time_point> deadline() const;

  // Whether next_key would return a key without more input or time.
  bool has_key() const { return !keys_.empty(); }
  // Whether fewer than waiting_key_limit keys wait: only then is more input fed.
  bool has_room() const { return keys_.size() < waiting_key_limit; }

  // A cursor-position question was sent at `now`: the next answer is taken as its answer.
  void expect_cursor_answer(KeyClock::time_point now);
  bool cursor_question_outstanding() const { return questions_ > 0; }
  // When the questions still outstanding are forgotten, unless answered first.
  KeyClock::time_point question_expiry() const { return lastQuestion_ + question_lifetime; }
  // The answer that arrived, once; rows and columns count from 1.
  std::optional<CursorPosition> take_cursor_answer();

  // The image answers that have arrived since the last take; never keys.
  ImageAnswers take_image_answers();

  // Drops every key and every held-back byte.
  void discard_pending();

 private:
  struct Parsed {
    std::size_t length = 0;  // 0: the bytes end before the item does
    std::string key;         // empty: the item has no keyString (discarded, or an answer)
    std::optional<CursorPosition> answer;
    bool uncoded = false;  // the item is a key all the same, one without a keyString
    std::optional<ImageAnswers> image = std::nullopt;  // an answer to the image query
  };
  // A key that the sequence names: without a keyString when the PC keyboard has none for it.
  static Parsed key_without_code_if_empty(std::size_t length, std::string key) {
    const bool uncoded = key.empty();
    return {length, std::move(key), std::nullopt, uncoded};
  }

  // What is left of a sequence cut at sequence_limit, dropped as its bytes come: the part of
  // a control sequence it is in, the digits of SS3, an application string (after an ESC).
  enum class Cut {
    none,
    parameters,
    intermediates,
    ss3_digits,
    application_string,
    application_string_escape
  };
  static Cut cut_at(std::string_view unfinished);
  // How many of the bytes belong to the cut sequence; its end ends the cut.
  std::size_t drop_cut_bytes(std::string_view bytes);

  void parse(bool timedOut);
  Parsed parse_item(std::string_view bytes, bool timedOut) const;
  Parsed parse_escape(std::string_view bytes, bool timedOut) const;
  Parsed parse_csi(std::string_view bytes, bool timedOut) const;
  Parsed parse_ss3(std::string_view bytes, bool timedOut) const;
  Parsed parse_application_string(std::string_view bytes, bool timedOut) const;

  std::chrono::milliseconds escapeDelay_;
  std::string pending_;
  Cut cut_ = Cut::none;
  KeyClock::time_point lastByte_{};
  std::deque<std::string> keys_;
  std::optional<CursorPosition> answer_;
  ImageAnswers imageAnswers_;
  int questions_ = 0;
  KeyClock::time_point lastQuestion_{};
};

}  // namespace mapbrowser

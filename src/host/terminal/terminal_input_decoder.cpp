#include "host/terminal/terminal_input_decoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "console/ascii_case.h"
#include "console/cp437.h"
#include "console/key_codes.h"

namespace mapbrowser {
namespace {

constexpr char esc = '\x1b';

// The keys that arrive as sequences, and the PC scan code each gives alone and with one
// modifier. Codes that the PC keyboard reports only as enhanced keys (Ctrl-Up, Alt with a
// cursor key, keypad 5) are kept here as they are; the delivered-key check drops them.
enum Key {
  up,
  down,
  right,
  left,
  home,
  end,
  insert,
  del,
  page_up,
  page_down,
  keypad5,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  key_count
};

struct ScanCodes {
  int plain, shift, ctrl, alt;
};

constexpr std::array<ScanCodes, key_count> scan_codes = {{
    {72, 72, 141, 152},  // up
    {80, 80, 145, 160},  // down
    {77, 77, 116, 157},  // right
    {75, 75, 115, 155},  // left
    {71, 71, 119, 151},  // home
    {79, 79, 117, 159},  // end
    {82, 82, 146, 162},  // insert
    {83, 83, 147, 163},  // delete
    {73, 73, 132, 153},  // page up
    {81, 81, 118, 161},  // page down
    {76, 76, 143, 0},    // keypad 5
    {59, 84, 94, 104},   // F1 .. F10
    {60, 85, 95, 105},    {61, 86, 96, 106},    {62, 87, 97, 107},  {63, 88, 98, 108},
    {64, 89, 99, 109},    {65, 90, 100, 110},   {66, 91, 101, 111}, {67, 92, 102, 112},
    {68, 93, 103, 113},   {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},                        // F12
}};

enum class Modifier { none, shift, ctrl, alt, other };

// Whether the parameter is one that xterm sends for a key: none (0, 1) or 1 plus a bit set of
// Shift, Alt, Ctrl and Meta. Anything else is no key (a stray answer of the terminal).
bool is_modifier_parameter(int parameter) {
  return parameter >= 0 && parameter <= 16;
}

// The xterm modifier parameter is 1 plus a bit set: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta. The PC has
// no code for a combination of them.
Modifier modifier_from_parameter(int parameter) {
  switch (parameter) {
    case 0:
    case 1:
      return Modifier::none;
    case 2:
      return Modifier::shift;
    case 3:
      return Modifier::alt;
    case 5:
      return Modifier::ctrl;
    default:
      return Modifier::other;
  }
}

std::string key_string(Key key, Modifier modifier) {
  const ScanCodes& codes = scan_codes[key];
  switch (modifier) {
    case Modifier::none:
      return scan::delivered_key(codes.plain);
    case Modifier::shift:
      return scan::delivered_key(codes.shift);
    case Modifier::ctrl:
      return scan::delivered_key(codes.ctrl);
    case Modifier::alt:
      return scan::delivered_key(codes.alt);
    case Modifier::other:
      break;
  }
  return {};
}

// Final letters of CSI and SS3 sequences (ESC [ A, ESC O P, ...).
struct LetterKey {
  char letter;
  Key key;
};
constexpr LetterKey letter_keys[] = {
    {'A', up},      {'B', down},    {'C', right}, {'D', left}, {'H', home}, {'F', end},
    {'E', keypad5}, {'G', keypad5}, {'P', f1},    {'Q', f2},   {'R', f3},   {'S', f4},
};

// The numbers of ESC [ n ~ (VT220, xterm, rxvt, the Linux virtual terminal).
struct NumberKey {
  int number;
  Key key;
};
constexpr NumberKey number_keys[] = {
    {1, home}, {2, insert}, {3, del}, {4, end},  {5, page_up}, {6, page_down}, {7, home},
    {8, end},  {11, f1},    {12, f2}, {13, f3},  {14, f4},     {15, f5},       {17, f6},
    {18, f7},  {19, f8},    {20, f9}, {21, f10}, {23, f11},    {24, f12},
};

// The Linux virtual terminal's F1 to F5: ESC [ [ A to ESC [ [ E.
constexpr Key linux_function_keys[] = {f1, f2, f3, f4, f5};

// Alt with a key comes as ESC and the key. The PC's Alt codes follow the keyboard's rows.
int alt_scan_code(char c) {
  static constexpr std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int row_starts[] = {16, 30, 44};
  c = ascii_lower(c);
  for (int row = 0; row < 3; ++row) {
    const std::size_t at = rows[row].find(c);
    if (at != std::string_view::npos) return row_starts[row] + static_cast<int>(at);
  }
  if (c >= '1' && c <= '9') return 120 + (c - '1');
  if (c == '0') return 129;
  if (c == '-') return 130;
  if (c == '=') return 131;
  return 0;
}

// Keys of the keypad in application mode (ESC O p is 0, ESC O M is Enter, ...).
char keypad_character(char letter) {
  static constexpr std::string_view letters = "MjklmnopqrstuvwxyX";
  static constexpr std::string_view characters = "\r*+,-./0123456789=";
  const std::size_t at = letters.find(letter);
  return at == std::string_view::npos ? '\0' : characters[at];
}

// rxvt's arrows with Shift (ESC [ a) or Ctrl (ESC O a): the letters a to d.
std::optional<Key> rxvt_arrow(char letter) {
  constexpr Key arrows[] = {up, down, right, left};
  if (letter < 'a' || letter > 'd') return std::nullopt;
  return arrows[letter - 'a'];
}

std::optional<Key> find_letter(char letter) {
  for (const LetterKey& entry : letter_keys) {
    if (entry.letter == letter) return entry.key;
  }
  return std::nullopt;
}

std::optional<Key> find_number(int number) {
  for (const NumberKey& entry : number_keys) {
    if (entry.number == number) return entry.key;
  }
  return std::nullopt;
}

// Numeric parameters separated by ';'; an empty one is 0. False for anything else (sub-
// parameters, private markers in the middle).
bool parse_parameters(std::string_view text, std::vector<int>& out) {
  out.clear();
  if (text.empty()) return true;
  std::size_t start = 0;
  for (;;) {
    const std::size_t stop = text.find(';', start);
    const std::string_view part =
        text.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start);
    int value = 0;
    if (!part.empty()) {
      const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
      if (error != std::errc() || end != part.data() + part.size()) return false;
    }
    out.push_back(value);
    if (stop == std::string_view::npos) return true;
    start = stop + 1;
  }
}

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// One UTF-8 character: its length, and its cp437 byte when it has one, or else its UTF-8 bytes,
// for the find line.
struct Utf8Key {
  std::size_t length = 0;
  std::string key;
  bool uncoded = false;
};

Utf8Key parse_utf8(std::string_view bytes, bool timedOut) {
  const cp437::Utf8Start start = cp437::utf8_start(static_cast<unsigned char>(bytes[0]));
  if (start.length < 2) return {1, {}};  // not a lead byte
  const std::size_t length = start.length;
  char32_t codePoint = start.bits;
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {timedOut ? bytes.size() : 0, {}};
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (!is_continuation(byte)) return {i, {}};  // broken: drop what came before this byte
    codePoint = (codePoint << 6) | (byte & 0x3F);
  }
  // An ASCII character spelt long is no character a keyboard types.
  if (codePoint < 0x80) return {length, {}};
  const auto code = cp437::from_unicode(codePoint);
  if (code) return {length, std::string(1, static_cast<char>(*code))};
  // Only a character spelt as UTF-8 spells it goes on as itself: one spelt long, a surrogate or
  // a number past Unicode's last is a key without a code.
  const bool character = cp437::read_utf8(bytes.substr(0, length)).length == length &&
                         (codePoint < 0xD800 || codePoint > 0xDFFF) && codePoint <= 0x10FFFF;
  if (!character) return {length, {}, true};
  return {length, std::string(bytes.substr(0, length))};
}

// Single bytes that a PC keyboard reports differently from a terminal.
std::string ordinary_key(unsigned char byte) {
  switch (byte) {
    case 0:
      return scan::extended_key(3);  // Ctrl-@ is Ctrl-2
    case 127:
      return "\b";  // Backspace
    case '\n':
      return "\r";  // Enter
    default:
      return std::string(1, static_cast<char>(byte));
  }
}

// The terminal's reports of its size in pixels: ESC [ 6 ; height ; width t for a cell, ESC [ 4 ;
// height ; width t for the text area. No key ends so.
std::optional<ImageAnswers> size_report(const std::vector<int>& parameters) {
  if (parameters.size() != 3) return std::nullopt;
  ImageAnswers image;
  if (parameters[0] == 6) {
    image.cellHeight = parameters[1];
    image.cellWidth = parameters[2];
  } else if (parameters[0] == 4) {
    image.areaHeight = parameters[1];
    image.areaWidth = parameters[2];
  } else {
    return std::nullopt;
  }
  return image;
}

}  // namespace

void ImageAnswers::take_in(const ImageAnswers& later) {
  kitty = kitty || later.kitty;
  if (later.deviceAttributes && !deviceAttributes) {
    deviceAttributes = true;
    sixel = later.sixel;
  }
  // A size told as 0 (not known yet) is no answer; one told later replaces one told before.
  if (later.cellWidth > 0 && later.cellHeight > 0) {
    cellWidth = later.cellWidth;
    cellHeight = later.cellHeight;
  }
  if (later.areaWidth > 0 && later.areaHeight > 0) {
    areaWidth = later.areaWidth;
    areaHeight = later.areaHeight;
  }
  if (later.sixelMaxWidth > 0 && later.sixelMaxHeight > 0) {
    sixelMaxWidth = later.sixelMaxWidth;
    sixelMaxHeight = later.sixelMaxHeight;
  }
}

void TerminalInputDecoder::feed(std::string_view bytes, KeyClock::time_point now) {
  if (bytes.empty()) return;
  // A pause of the escape delay ends a cut sequence as it ends one held back.
  if (cut_ != Cut::none && now - lastByte_ >= escapeDelay_) cut_ = Cut::none;
  lastByte_ = now;
  bytes.remove_prefix(drop_cut_bytes(bytes));
  if (bytes.empty()) return;
  pending_.append(bytes);
  parse(false);
}

std::optional<std::string> TerminalInputDecoder::next_key(KeyClock::time_point now) {
  // An answer may wait unread behind keys typed ahead: a question lives on while keys wait.
  if (questions_ > 0 && keys_.empty() && now - lastQuestion_ >= question_lifetime) questions_ = 0;
  if (keys_.empty() && !pending_.empty() && now - lastByte_ >= escapeDelay_) parse(true);
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::optional<KeyClock::time_point> TerminalInputDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  return lastByte_ + escapeDelay_;
}

void TerminalInputDecoder::expect_cursor_answer(KeyClock::time_point now) {
  ++questions_;
  lastQuestion_ = now;
}

std::optional<CursorPosition> TerminalInputDecoder::take_cursor_answer() {
  std::optional<CursorPosition> answer = answer_;
  answer_.reset();
  return answer;
}

ImageAnswers TerminalInputDecoder::take_image_answers() {
  return std::exchange(imageAnswers_, ImageAnswers{});
}

void TerminalInputDecoder::discard_pending() {
  pending_.clear();
  keys_.clear();
  cut_ = Cut::none;
}

TerminalInputDecoder::Cut TerminalInputDecoder::cut_at(std::string_view unfinished) {
  // Alt with a sequence is ESC and the sequence.
  if (unfinished.starts_with("\x1b\x1b")) unfinished.remove_prefix(1);
  if (unfinished.starts_with("\x1b_")) {
    return unfinished.ends_with(esc) ? Cut::application_string_escape : Cut::application_string;
  }
  if (unfinished.starts_with("\x1bO")) return Cut::ss3_digits;
  if (!unfinished.starts_with("\x1b[")) return Cut::none;
  const std::size_t parameters = unfinished.find_first_not_of("0123456789:;<=>?", 2);
  return parameters == std::string_view::npos ? Cut::parameters : Cut::intermediates;
}

std::size_t TerminalInputDecoder::drop_cut_bytes(std::string_view bytes) {
  // Each part ends where parse_csi, parse_ss3 and parse_application_string end it.
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    switch (cut_) {
      case Cut::none:
        return at;
      case Cut::parameters:
        if (byte >= 0x30 && byte <= 0x3F) break;
        if (byte == '$') {
          cut_ = Cut::none;
          return at + 1;
        }
        cut_ = Cut::intermediates;
        [[fallthrough]];
      case Cut::intermediates:
        if (byte >= 0x20 && byte <= 0x2F) break;
        cut_ = Cut::none;
        return byte >= 0x40 && byte <= 0x7E ? at + 1 : at;
      case Cut::ss3_digits:
        if (byte >= '0' && byte <= '9') break;
        cut_ = Cut::none;
        return byte < 0x20 || byte == 0x7F ? at : at + 1;
      case Cut::application_string:
      case Cut::application_string_escape:
        if (byte == '\a' || (byte == '\\' && cut_ == Cut::application_string_escape)) {
          cut_ = Cut::none;
          return at + 1;
        }
        cut_ = byte == esc ? Cut::application_string_escape : Cut::application_string;
        break;
    }
  }
  return bytes.size();
}

void TerminalInputDecoder::parse(bool timedOut) {
  std::size_t at = 0;
  while (at < pending_.size()) {
    Parsed item = parse_item(std::string_view(pending_).substr(at), timedOut);
    if (item.length == 0) break;
    at += item.length;
    if (item.length > sequence_limit) continue;  // no key, no answer
    if (item.answer) {
      answer_ = item.answer;
      if (questions_ > 0) --questions_;
    }
    if (item.image) imageAnswers_.take_in(*item.image);
    if (!item.key.empty() || item.uncoded) keys_.push_back(std::move(item.key));
  }
  pending_.erase(0, at);
  // What is left is one unfinished item: read again at each feed, so it is held no longer than
  // the limit.
  if (pending_.size() > sequence_limit) {
    cut_ = cut_at(pending_);
    pending_.clear();
  }
}

TerminalInputDecoder::Parsed TerminalInputDecoder::parse_item(std::string_view bytes,
                                                              bool timedOut) const {
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first == esc) return parse_escape(bytes, timedOut);
  if (first >= 0x80) {
    Utf8Key character = parse_utf8(bytes, timedOut);
    return {character.length, std::move(character.key), std::nullopt, character.uncoded};
  }
  return {1, ordinary_key(first), std::nullopt};
}

TerminalInputDecoder::Parsed TerminalInputDecoder::parse_escape(std::string_view bytes,
                                                                bool timedOut) const {
  if (bytes.size() == 1) return {timedOut ? 1u : 0u, timedOut ? "\x1b" : "", std::nullopt};
  const auto second = static_cast<unsigned char>(bytes[1]);
  if (second == '[') return parse_csi(bytes, timedOut);
  if (second == 'O') return parse_ss3(bytes, timedOut);
  // ESC _ starts an application program command, which no key sends (Alt-_ has no PC code).
  if (second == '_') return parse_application_string(bytes, timedOut);
  if (second == esc) {
    // ESC ESC [ ... and ESC ESC O ... are Alt with a key sequence; the PC gives Alt only with
    // the function keys. Any other ESC ESC is two Esc keys typed quickly.
    if (bytes.size() == 2) return {timedOut ? 1u : 0u, timedOut ? "\x1b" : "", std::nullopt};
    if (bytes[2] != '[' && bytes[2] != 'O') return {1, "\x1b", std::nullopt};
    Parsed inner = parse_item(bytes.substr(1), timedOut);
    if (inner.length == 0) return {};
    // Esc typed just before the terminal answered a question (the cursor's, the image query's):
    // the key, then the answer.
    if (inner.answer || inner.image) return {1, "\x1b", std::nullopt};
    std::string key;
    if (inner.key.size() == 2) {
      const int code = static_cast<unsigned char>(inner.key[1]);
      for (const ScanCodes& codes : scan_codes) {
        if (codes.plain == code && code >= scan::f1) key = scan::delivered_key(codes.alt);
      }
    }
    const bool wasKey = !inner.key.empty() || inner.uncoded;
    return {inner.length + 1, key, std::nullopt, wasKey && key.empty()};
  }
  if (second >= 0x80) {
    // Alt with a character beyond ASCII has no PC code.
    const Utf8Key character = parse_utf8(bytes.substr(1), timedOut);
    const bool whole = !character.key.empty() || character.uncoded;
    return {character.length == 0 ? 0 : character.length + 1, {}, std::nullopt, whole};
  }
  const int code = alt_scan_code(static_cast<char>(second));
  return key_without_code_if_empty(2, code != 0 ? scan::delivered_key(code) : std::string());
}

TerminalInputDecoder::Parsed TerminalInputDecoder::parse_csi(std::string_view bytes,
                                                             bool timedOut) const {
  const std::size_t unfinished = timedOut ? bytes.size() : 0;
  std::size_t at = 2;
  if (at < bytes.size() && bytes[at] == '[') {
    if (bytes.size() < 4) return {unfinished, {}, std::nullopt};
    const char letter = bytes[3];
    if (letter < 'A' || letter > 'E') return {4, {}, std::nullopt};
    return {4, key_string(linux_function_keys[letter - 'A'], Modifier::none), std::nullopt};
  }
  const std::size_t parametersStart = at;
  while (at < bytes.size() && bytes[at] >= 0x30 && bytes[at] <= 0x3F) ++at;
  const std::string_view parameterText = bytes.substr(parametersStart, at - parametersStart);
  // rxvt ends modified keys with '$' (Shift), '^' (Ctrl) or '@' (Ctrl-Shift); '$' is otherwise
  // an intermediate byte, which no key sequence uses.
  if (at < bytes.size() && bytes[at] == '$') {
    std::vector<int> parameters;
    const bool one = parse_parameters(parameterText, parameters) && parameters.size() == 1;
    const auto key = one ? find_number(parameters[0]) : std::nullopt;
    if (!key) return {at + 1, {}, std::nullopt};
    return key_without_code_if_empty(at + 1, key_string(*key, Modifier::shift));
  }
  while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F) ++at;
  if (at >= bytes.size()) return {unfinished, {}, std::nullopt};
  const auto final = static_cast<unsigned char>(bytes[at]);
  if (final < 0x40 || final > 0x7E) return {at, {}, std::nullopt};  // broken: drop it
  Parsed result{at + 1, {}, std::nullopt};
  if (at != parametersStart + parameterText.size()) return result;  // intermediates: no key

  const bool isPrivate = !parameterText.empty() && parameterText[0] >= 0x3C;
  std::vector<int> parameters;
  if (!parse_parameters(isPrivate ? parameterText.substr(1) : parameterText, parameters)) {
    return result;
  }
  // The answers to an image query: the device attributes (ESC [ ? 62 ; 4 c, 4 for sixel) and
  // the sizes in pixels (size_report). No key ends so.
  if (final == 'c' && isPrivate && parameterText[0] == '?') {
    ImageAnswers image;
    image.deviceAttributes = true;
    image.sixel = parameters.size() > 1 &&
                  std::find(parameters.begin() + 1, parameters.end(), 4) != parameters.end();
    result.image = image;
    return result;
  }
  if (final == 't' && !isPrivate) {
    result.image = size_report(parameters);
    if (result.image) return result;
  }
  // The largest sixel image, in pixels: ESC [ ? 2 ; 0 ; width ; height S. Any other status
  // (the terminal does not know the item, or failed to read it) tells nothing.
  if (final == 'S' && isPrivate && parameterText[0] == '?') {
    if (parameters.size() == 4 && parameters[0] == 2 && parameters[1] == 0) {
      ImageAnswers image;
      image.sixelMaxWidth = parameters[2];
      image.sixelMaxHeight = parameters[3];
      result.image = image;
    }
    return result;
  }
  if (final == 'R' && questions_ > 0 && parameters.size() >= 2 &&
      (isPrivate ? parameterText[0] == '?' && parameters.size() <= 3 : parameters.size() == 2)) {
    result.answer = CursorPosition{parameters[0], parameters[1]};
    return result;
  }
  if (isPrivate) return result;
  const int first = parameters.empty() ? 0 : parameters[0];
  const int second = parameters.size() > 1 ? parameters[1] : 0;
  if (parameters.size() > 2) return result;

  if (final == 'Z') {
    result.key = scan::delivered_key(15);  // Shift-Tab
  } else if (final == '~' || final == '^' || final == '@') {
    const auto key = find_number(first);
    if (!key || !is_modifier_parameter(second)) return result;
    Modifier modifier = modifier_from_parameter(second);
    if (final == '^') modifier = parameters.size() > 1 ? Modifier::other : Modifier::ctrl;
    if (final == '@') modifier = Modifier::other;
    return key_without_code_if_empty(result.length, key_string(*key, modifier));
  } else if (const auto key = find_letter(static_cast<char>(final))) {
    // ESC [ A, and with a modifier ESC [ 1 ; 5 A.
    if (first > 1 || !is_modifier_parameter(second)) return result;
    return key_without_code_if_empty(result.length,
                                     key_string(*key, modifier_from_parameter(second)));
  } else if (const auto arrow = rxvt_arrow(static_cast<char>(final)); arrow && parameters.empty()) {
    result.key = key_string(*arrow, Modifier::shift);  // rxvt's Shift with an arrow: ESC [ a
  }
  return result;
}

TerminalInputDecoder::Parsed TerminalInputDecoder::parse_application_string(std::string_view bytes,
                                                                            bool timedOut) const {
  // Up to the string terminator (ESC \\, or BEL as some terminals end it); one cut short is
  // dropped whole once the escape delay has passed.
  std::size_t end = 2;
  while (end < bytes.size() && bytes[end] != '\a' &&
         !(bytes[end] == esc && end + 1 < bytes.size() && bytes[end + 1] == '\\')) {
    ++end;
  }
  if (end >= bytes.size() || (bytes[end] == esc && end + 1 >= bytes.size())) {
    return {timedOut ? bytes.size() : 0, {}, std::nullopt};
  }
  const std::string_view body = bytes.substr(2, end - 2);
  Parsed result{end + (bytes[end] == '\a' ? 1 : 2), {}, std::nullopt};
  // The kitty graphics protocol's reply: G, the keys of the query, and OK after the ';'.
  if (body.starts_with("G") && body.ends_with(";OK")) {
    ImageAnswers image;
    image.kitty = true;
    result.image = image;
  }
  return result;
}

TerminalInputDecoder::Parsed TerminalInputDecoder::parse_ss3(std::string_view bytes,
                                                             bool timedOut) const {
  if (bytes.size() == 2) {
    // Nothing came after ESC O: that was Alt-O.
    return {timedOut ? 2u : 0u, timedOut ? scan::delivered_key(alt_scan_code('o')) : "",
            std::nullopt};
  }
  // Some terminals put a modifier digit in SS3 (ESC O 5 P).
  std::size_t at = 2;
  int modifier = 0;
  while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') {
    // Held below overflow: from four digits on it is no modifier the PC knows, however long.
    if (modifier < 1000) modifier = modifier * 10 + (bytes[at] - '0');
    ++at;
  }
  if (at >= bytes.size()) return {timedOut ? bytes.size() : 0, {}, std::nullopt};
  const char letter = bytes[at];
  Parsed result{at + 1, {}, std::nullopt};
  if (const auto key = find_letter(letter)) {
    if (!is_modifier_parameter(modifier)) return result;
    return key_without_code_if_empty(result.length,
                                     key_string(*key, modifier_from_parameter(modifier)));
  } else if (const auto arrow = rxvt_arrow(letter); arrow && modifier == 0) {
    result.key = key_string(*arrow, Modifier::ctrl);  // rxvt's Ctrl with an arrow: ESC O a
  } else if (const char c = keypad_character(letter); c != '\0' && modifier == 0) {
    result.key = std::string(1, c);
  } else if (static_cast<unsigned char>(letter) < 0x20 || letter == 0x7F) {
    result.length = at;  // a control byte cannot end SS3: keep it as a key of its own
  }
  return result;
}

}  // namespace mapbrowser

// The find line's search through every map's names.
#include "browser/findable_names.h"

#include <algorithm>

#include "console/ascii_case.h"
#include "console/cp437.h"
#include "console/letter_case.h"

namespace mapbrowser {
namespace {

// What a name's character or a typed one is searched as: in lower case, and a glyph that
// stands for a byte below 128 (the heart for 3) as that byte, which the key typing it gives.
char32_t find_character(char32_t character) {
  if (character < 0x80)
    return static_cast<unsigned char>(ascii_lower(static_cast<char>(character)));
  // Only a glyph of a byte below 128 is answered here; an accented letter goes on to be lowered.
  if (const auto code = cp437::from_unicode(character); code && *code < 0x80) return *code;
  return lower_letter(character);
}

// Folded text is kept as UTF-8 so that a search can compare plain bytes: one character's encoding
// never begins inside another's.
void append_folded(std::string& out, char32_t character) {
  cp437::append_utf8(out, find_character(character));
}

// The screen's bytes, as the keys that type them. ASCII, most of every name, the short way.
void append_folded_bytes(std::string& out, std::string_view bytes) {
  for (const char byte : bytes) {
    if (static_cast<unsigned char>(byte) < 0x80) {
      out += ascii_lower(byte);
    } else {
      append_folded(out, typed_character(std::string_view(&byte, 1)));
    }
  }
}

// A byte that starts no whole character is one that no key types.
void append_folded_utf8(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      out += ascii_lower(text[i++]);
      continue;
    }
    const cp437::Utf8Character character = cp437::read_utf8(text.substr(i));
    if (character.length == 0) {
      // The zero byte keeps the text on both sides of the bad byte from joining into a match, and
      // going on by one byte lets the next whole character be read.
      out += '\0';
      ++i;
    } else {
      append_folded(out, character.codePoint);
      i += character.length;
    }
  }
}

}  // namespace

// A key of one byte is read in the PC set, a longer one as UTF-8 that must be one character
// filling the whole key. Where it does not fill it, the result is 0, which FindLine::type drops as
// an extended key.
char32_t typed_character(std::string_view key) {
  if (key.size() == 1) {
    const auto code = static_cast<std::uint8_t>(key[0]);
    return code < 0x80 ? code : cp437::to_unicode(code);
  }
  const cp437::Utf8Character character = cp437::read_utf8(key);
  return character.length == key.size() ? character.codePoint : 0;
}

// A map's number is the order of its add call, so every per-map list must grow by one entry here.
// Names lie end to end in one string with only their ends kept: "AB" and "CDE" give the ends 2 and
// 5. The short name is lowered but stays in the screen's bytes, as listed_as compares it, while
// the listed one is folded for searching.
void FindableNames::add(std::string_view listedName) {
  append_folded_bytes(listed_, listedName);
  listedEnds_.push_back(static_cast<std::uint32_t>(listed_.size()));
  short_ += lower_ascii(listedName);
  shortEnds_.push_back(static_cast<std::uint32_t>(short_.size()));
  realSpans_.emplace_back();
  authoredSpans_.emplace_back();
  authorShownSpans_.emplace_back();
}

// A name starts where the one before it ends: with ends 2 and 5, map 1 is the 3 bytes from 2. The
// view holds only until the next add.
std::string_view FindableNames::listed(std::size_t map) const {
  const std::uint32_t start = map == 0 ? 0 : listedEnds_[map - 1];
  return std::string_view(listed_).substr(start, listedEnds_[map] - start);
}

std::string_view FindableNames::short_name(std::size_t map) const {
  const std::uint32_t start = map == 0 ? 0 : shortEnds_[map - 1];
  return std::string_view(short_).substr(start, shortEnds_[map] - start);
}

std::string_view FindableNames::real(std::size_t map) const {
  const Span span = realSpans_[map];
  return std::string_view(real_).substr(span.start, span.end - span.start);
}

// Finds the map listed under a lowered short name. Names asked for in page order are met by the
// first test alone; any other order falls back to a binary search, after which the quick test
// resumes behind the map found.
std::optional<std::size_t> FindableNames::listed_as(std::string_view lowerName) {
  if (nextNamed_ < size() && short_name(nextNamed_) == lowerName) return nextNamed_++;
  // The sorted index is made on first need, and again if maps were added since. The stable sort
  // keeps equal names in page order, so the search below lands on the first of them.
  if (byName_.size() != size()) {
    byName_.resize(size());
    for (std::size_t map = 0; map < size(); ++map) byName_[map] = static_cast<std::uint32_t>(map);
    std::stable_sort(byName_.begin(), byName_.end(), [this](std::uint32_t a, std::uint32_t b) {
      return short_name(a) < short_name(b);
    });
  }
  const auto found = std::lower_bound(
      byName_.begin(), byName_.end(), lowerName,
      [this](std::uint32_t map, std::string_view name) { return short_name(map) < name; });
  if (found == byName_.end() || short_name(*found) != lowerName) return std::nullopt;
  nextNamed_ = *found + 1;
  return *found;
}

// False means that no map is listed under the short name. A host name differing only in ASCII case
// adds nothing to search, so its span stays empty and the result is still true.
bool FindableNames::add_real_name(std::string_view shortName, std::string_view hostName) {
  const std::optional<std::size_t> map = listed_as(lower_ascii(shortName));
  if (!map) return false;
  if (equal_ignoring_case(shortName, hostName)) return true;
  const auto start = static_cast<std::uint32_t>(real_.size());
  append_folded_utf8(real_, hostName);
  realSpans_[*map] = {start, static_cast<std::uint32_t>(real_.size())};
  return true;
}

// Keeps two texts for a map: a folded one to search and one as written to show. Title "Fort" and
// author "Ann" give "fort", a zero byte and "ann" for the search, and "Fort by Ann" for the row;
// without a title the row has "by Ann".
bool FindableNames::add_author_text(std::string_view shortName, const AuthorText& author) {
  const std::optional<std::size_t> map = listed_as(lower_ascii(shortName));
  if (!map) return false;
  if (author.title.empty() && author.author.empty()) return true;
  const auto start = static_cast<std::uint32_t>(authored_.size());
  append_folded_bytes(authored_, author.title);
  // A byte that no key types: a text must not match across the title's end.
  authored_ += '\0';
  append_folded_bytes(authored_, author.author);
  authoredSpans_[*map] = {start, static_cast<std::uint32_t>(authored_.size())};
  const auto shownStart = static_cast<std::uint32_t>(authorShown_.size());
  authorShown_ += author.title;
  if (!author.author.empty()) {
    authorShown_ += author.title.empty() ? "by " : " by ";
    authorShown_ += author.author;
  }
  authorShownSpans_[*map] = {shownStart, static_cast<std::uint32_t>(authorShown_.size())};
  return true;
}

std::string_view FindableNames::author_shown(std::size_t map) const {
  const Span span = authorShownSpans_[map];
  return std::string_view(authorShown_).substr(span.start, span.end - span.start);
}

bool FindableNames::held_by_name(std::size_t map, std::string_view foldedText) const {
  // The two names are searched apart: a text must not match across their meeting.
  const std::string_view realName = real(map);
  return listed(map).find(foldedText) != std::string_view::npos ||
         (!realName.empty() && realName.find(foldedText) != std::string_view::npos);
}

bool FindableNames::holds(std::size_t map, std::string_view foldedText) const {
  if (held_by_name(map, foldedText)) return true;
  const Span span = authoredSpans_[map];
  // Equal ends mean that the map has no title or author text.
  return span.end != span.start &&
         std::string_view(authored_).substr(span.start, span.end - span.start).find(foldedText) !=
             std::string_view::npos;
}

namespace {

// Typed text must go through the same folding as the names, or the byte search would miss equal
// characters.
std::string folded_text(std::u32string_view typed) {
  std::string text;
  for (const char32_t character : typed) append_folded(text, character);
  return text;
}

}  // namespace

bool FindableNames::matches(std::size_t map, std::u32string_view typed) const {
  return holds(map, folded_text(typed));
}

bool FindableNames::matches_by_name(std::size_t map, std::u32string_view typed) const {
  return held_by_name(map, folded_text(typed));
}

// Tries each map once, starting with `from` itself, and wraps at the ends; only the sign of step
// counts. When next_match starts after map 2 of 5, the order is 3, 4, 0, 1, 2, so the highlighted
// map is found again if no other matches.
std::optional<std::size_t> FindableNames::find(std::u32string_view typed, std::size_t from,
                                               int step) const {
  const std::size_t count = size();
  if (count == 0) return std::nullopt;
  const std::string text = folded_text(typed);
  // Going back is adding count - 1, which keeps the unsigned sum from passing below zero: with 5
  // maps, 0 + 4 is map 4, and 4 + 4 is 8, map 3.
  const std::size_t forward = step < 0 ? count - 1 : 1;  // one step, modulo count
  // From beyond the last map, the first one on is the first, or the last going back.
  std::size_t map = from < count ? from : (step < 0 ? count - 1 : 0);
  for (std::size_t tried = 0; tried < count; ++tried, map = (map + forward) % count) {
    if (holds(map, text)) return map;
  }
  return std::nullopt;
}

}  // namespace mapbrowser

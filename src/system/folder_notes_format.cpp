/*
 * Turns a folder's notes into a text of "key value" lines and back again, under a first line that
 * names the format. Writing and reading share the word tables, the name escapes and the limits on
 * lines, maps and total size, so a text that goes past a limit is refused on either side. Reading
 * is all or nothing: a known key with a malformed value refuses the whole text, while an unknown
 * key is skipped. A map line is cut into its fields, each checked by its own parser, and MapIndex
 * then finds whether its name came before, in which case the later line replaces the earlier one.
 */
#include "system/folder_notes_format.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace mapbrowser {
namespace {

constexpr std::string_view version_line = "mapbrowser notes 1";
// Stands for two things in a map line: a time of 0 and a map that is not a favourite.
constexpr std::string_view never = "-";
constexpr std::string_view favourite_word = "favourite";
// 9999-12-31T23:59:59Z: the last time the file's dates can write.
constexpr std::int64_t latest_time = 253'402'300'799;

// These words are stored in files and looked up in both directions: renaming one makes the files
// that hold it unreadable, as an unknown word refuses the text.
constexpr std::array<std::pair<MapOrder, std::string_view>, 5> order_words = {{
    {MapOrder::as_listed, "as-listed"},
    {MapOrder::newest_first, "newest-first"},
    {MapOrder::largest_first, "largest-first"},
    {MapOrder::last_played_first, "last-played-first"},
    {MapOrder::name, "name"},
}};
constexpr std::array<std::pair<MapFilter, std::string_view>, 3> filter_words = {{
    {MapFilter::all, "all"},
    {MapFilter::never_played, "never-played"},
    {MapFilter::favourites, "favourites"},
}};

template <typename Value, std::size_t Count>
std::string_view word_of(const std::array<std::pair<Value, std::string_view>, Count>& words,
                         Value value) {
  for (const auto& [known, word] : words) {
    if (known == value) return word;
  }
  // A value outside the table is written as the first entry's word, which keeps the line readable.
  return words[0].second;
}

template <typename Value, std::size_t Count>
std::optional<Value> value_of(const std::array<std::pair<Value, std::string_view>, Count>& words,
                              std::string_view word) {
  for (const auto& [value, known] : words) {
    if (known == word) return value;
  }
  return std::nullopt;
}

std::uint8_t byte_at(std::string_view text, std::size_t at) {
  return static_cast<std::uint8_t>(text[at]);
}

// The length of the well-formed UTF-8 sequence that starts at `at`; 0 for none.
std::size_t utf8_sequence(std::string_view text, std::size_t at) {
  // The lead byte fixes the length. 80 to BF are continuation bytes, C0 and C1 could only begin
  // overlong forms, and F5 upwards lies past U+10FFFF, so all of these give 0.
  const std::uint8_t lead = byte_at(text, at);
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // The narrowed bounds hold for the second byte only. After E0, a second byte below A0 would be
    // an overlong form of a character under U+0800; F0 with less than 90 is the same case for
    // U+10000.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // Tested before the loop, which would otherwise read past the end when a name is cut off inside
  // a sequence.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const std::uint8_t next = byte_at(text, at + i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

void append_escape(std::string& out, std::uint8_t byte) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  out += '%';
  out += digits[byte >> 4];
  out += digits[byte & 0xF];
}

// Lower case is accepted too, though append_escape writes upper case. The result is -1 for
// anything that is not a hex digit.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
  // The year is counted from March, so that a leap day falls at its end and shifts no other month.
  // January and February therefore belong to the year before.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = year / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April
  // (155 / 5), 61 for May (308 / 5).
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146,097 days, and 719,468 days lie between 0000-03-01 and 1970-01-01.
  // For 1970-01-01 itself the era is 4 and the day of the era 135,080: 584,388 + 135,080 - 719,468
  // = 0.
  return era * 146'097 + dayOfEra - 719'468;
}

struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

CivilDate civil_from_days(std::int64_t days) {
  days += 719'468;
  // Plain division finds the era only for days that are not negative after the shift; time_text
  // passes none before 1970.
  const std::int64_t era = days / 146'097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146'097);
  // Takes out the leap days passed so far, so that dividing by 365 gives the year. The last term
  // matters on the era's final day: 146,096 - 100 + 4 - 1 = 145,999 gives year 399, where 146,000
  // would give 400.
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // The inverse of the month formula above: day 31 of the year gives 157 / 153 = 1, April, and the
  // next line makes it 31 - 31 + 1 = 1, the first of the month.
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

void append_digits(std::string& out, std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  // Pads with zeros on the left, 7 in width 2 becoming "07". The min keeps the unsigned
  // subtraction from wrapping when the number is wider than asked; it is then written whole.
  out.append(static_cast<std::size_t>(width) - std::min<std::size_t>(digits.size(), width), '0');
  out += digits;
}

// A time as YYYY-MM-DDTHH:MM:SSZ; "-" for never (0, or a time before 1970).
std::string time_text(std::int64_t time) {
  if (time <= 0) return std::string(never);
  // A fifth digit in the year would break the fixed shape that parse_time demands, so later times
  // are written as the last one that fits.
  time = std::min(time, latest_time);
  const CivilDate date = civil_from_days(time / 86'400);
  const std::int64_t seconds = time % 86'400;
  std::string out;
  append_digits(out, date.year, 4);
  out += '-';
  append_digits(out, date.month, 2);
  out += '-';
  append_digits(out, date.day, 2);
  out += 'T';
  append_digits(out, seconds / 3600, 2);
  out += ':';
  append_digits(out, seconds / 60 % 60, 2);
  out += ':';
  append_digits(out, seconds % 60, 2);
  out += 'Z';
  return out;
}

// Exactly `width` decimal digits from `at`.
std::optional<unsigned> digits_at(std::string_view text, std::size_t at, std::size_t width) {
  // Does no bounds check of its own: the caller must know that the text reaches at + width, as
  // parse_time does from its length test.
  unsigned value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

// Gives 0 for "-" and nothing for a malformed text, so a caller can tell "never" from an error.
// "1970-01-02T00:00:01Z" is 1 * 86,400 + 1 = 86,401.
std::optional<std::int64_t> parse_time(std::string_view text) {
  if (text == never) return 0;
  // 2027-01-04T06:52:00Z
  constexpr std::string_view shape = "0000-00-00T00:00:00Z";
  if (text.size() != shape.size()) return std::nullopt;
  // Only the separators are compared here; the places marked 0 are left to digits_at.
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] != '0' && text[i] != shape[i]) return std::nullopt;
  }
  const auto year = digits_at(text, 0, 4);
  const auto month = digits_at(text, 5, 2);
  const auto day = digits_at(text, 8, 2);
  const auto hour = digits_at(text, 11, 2);
  const auto minute = digits_at(text, 14, 2);
  const auto second = digits_at(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (*year < 1970 || *month < 1 || *month > 12 || *day < 1 || *hour > 23 || *minute > 59 ||
      *second > 59) {
    return std::nullopt;
  }
  // No 31 April, no 29 February of 2027.
  constexpr unsigned month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 is a leap year, 2100 is not.
  const bool leap = *year % 4 == 0 && (*year % 100 != 0 || *year % 400 == 0);
  if (*day > month_days[*month - 1] + (*month == 2 && leap ? 1 : 0)) return std::nullopt;
  return days_from_civil(*year, *month, *day) * 86'400 + *hour * 3600 + *minute * 60 + *second;
}

std::optional<std::uint32_t> parse_count(std::string_view text) {
  // Ten digits are enough for the largest 32-bit number, 4294967295, and cannot overflow the
  // 64-bit sum. A value such as 4294967296 passes here and is refused by the range test below.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// The next field of a line, up to one blank; the rest after it is left in `line`.
std::optional<std::string_view> take_field(std::string_view& line) {
  const std::size_t blank = line.find(' ');
  // A blank at the start means an empty field, so two blanks in a row are refused. So is a line
  // with no blank left, since something must follow each field taken here.
  if (blank == 0 || blank == std::string_view::npos) return std::nullopt;
  const std::string_view field = line.substr(0, blank);
  line.remove_prefix(blank + 1);
  return field;
}

// A map's line after its key: plays, last played, last edited, favourite, name.
std::optional<MapNote> parse_map(std::string_view line) {
  // Each call shortens the line, so these four must stay in the order of the fields. What is left
  // is the name, which may hold blanks itself: "3 - - favourite E1 L1.MAP" leaves "E1 L1.MAP".
  const auto plays = take_field(line);
  const auto played = take_field(line);
  const auto edited = take_field(line);
  const auto favourite = take_field(line);
  if (!plays || !played || !edited || !favourite) return std::nullopt;
  MapNote note;
  const auto count = parse_count(*plays);
  const auto lastPlayed = parse_time(*played);
  const auto lastEdited = parse_time(*edited);
  std::optional<std::string> name = unescape_notes_name(line);
  if (!count || !lastPlayed || !lastEdited || !name || name->empty()) return std::nullopt;
  if (*favourite != favourite_word && *favourite != never) return std::nullopt;
  note.realName = std::move(*name);
  note.plays = *count;
  note.lastPlayed = *lastPlayed;
  note.lastEdited = *lastEdited;
  note.favourite = *favourite == favourite_word;
  return note;
}

// Where each map's name stands among the maps read so far, so that a later line for it replaces
// it there: an open table of places, 4 bytes a slot, looked up by the names themselves.
class MapIndex {
 public:
  static constexpr std::uint32_t none = UINT32_MAX;

  MapIndex(const std::vector<MapNote>& maps, std::size_t expected) : maps_(maps) {
    // The size is a power of two, because slots are picked with a mask, and at least twice the
    // expected count: 20 names give 64 slots.
    std::size_t size = 16;
    while (size < expected * 2) size *= 2;
    slots_.assign(size, none);
  }

  // The slot of this name: its place, or `none` for the caller to fill in with the place it adds
  // the name at.
  std::uint32_t& place_of(std::string_view name) {
    // Keeps at least half of the slots free, counting the name about to be added; with 16 slots
    // the table grows once 8 names are in. The free slots are what ends the search below. Growing
    // moves the slots, so a returned reference holds only until the next call.
    if ((maps_.size() + 1) * 2 > slots_.size()) grow();
    std::size_t slot = hash(name) & (slots_.size() - 1);
    // Names are compared in full, so two names with the same hash get separate slots.
    while (slots_[slot] != none && maps_[slots_[slot]].realName != name) {
      slot = (slot + 1) & (slots_.size() - 1);
    }
    return slots_[slot];
  }

 private:
  static std::size_t hash(std::string_view name) {
    std::uint64_t value = 0xcbf29ce484222325u;
    for (const char c : name) value = (value ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    // Folds high bits into the low ones, since the mask uses only the low ones.
    return static_cast<std::size_t>(value ^ value >> 29);
  }

  void grow() {
    std::vector<std::uint32_t> old(slots_.size() * 2, none);
    old.swap(slots_);
    for (const std::uint32_t place : old) {
      if (place == none) continue;
      // The names already in the table differ from each other, so the first free slot will do
      // without comparing.
      std::size_t slot = hash(maps_[place].realName) & (slots_.size() - 1);
      while (slots_[slot] != none) slot = (slot + 1) & (slots_.size() - 1);
      slots_[slot] = place;
    }
  }

  // Slots hold places in this vector rather than pointers, so they stay valid when it reallocates.
  // The vector must outlive the index.
  const std::vector<MapNote>& maps_;
  std::vector<std::uint32_t> slots_;
};

bool add_line(std::string& out, std::string_view key, std::string_view value) {
  const std::size_t start = out.size();
  out += key;
  out += ' ';
  out += value;
  // The line feed is not counted, as the reader measures a line without it. After a refusal the
  // unfinished line stays in `out`, which the caller then has to drop.
  if (out.size() - start > notes_line_limit) return false;
  out += '\n';
  return true;
}

}  // namespace

std::string escape_notes_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    const std::uint8_t byte = byte_at(name, at);
    // A blank at either end would be lost to an editor that trims lines, or taken for a
    // separator by a reader.
    const bool endBlank = byte == ' ' && (at == 0 || at + 1 == name.size());
    // A line feed in a name would split its line, and a bare "%" would read back as an escape. "
    // A%.MAP" becomes "%20A%25.MAP"; blanks inside a name stay as they are.
    if (byte < 0x20 || byte == 0x7F || byte == '%' || endBlank) {
      append_escape(out, byte);
      ++at;
    } else if (byte < 0x80) {
      out += static_cast<char>(byte);
      ++at;
    } else if (const std::size_t length = utf8_sequence(name, at); length > 0) {
      out.append(name.substr(at, length));
      at += length;
    } else {
      // A byte that begins no well-formed sequence is escaped alone, and the scan resumes at the
      // next one. The text stays valid UTF-8 and the name still comes back byte for byte.
      append_escape(out, byte);
      ++at;
    }
  }
  return out;
}

std::optional<std::string> unescape_notes_name(std::string_view text) {
  // Most names have no escape at all.
  if (text.find('%') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != '%') {
      out += text[at];
      continue;
    }
    // An escape needs its two digits: a name ending in "%4" is refused, not taken literally.
    if (text.size() - at < 3) return std::nullopt;
    const int high = hex_digit(text[at + 1]);
    const int low = hex_digit(text[at + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high << 4 | low);
    // Passes the two digits; the loop's own step passes the "%".
    at += 2;
  }
  return out;
}

std::optional<std::string> format_notes_file(const NotesFile& file) {
  const FolderNotesData& notes = file.notes;
  std::string out;
  out += version_line;
  out +=
      "\n# What mapbrowser remembers of one map folder for its player. Blank lines and lines"
      "\n# that start with # are passed over; a name's %XX is the byte XX in hex.\n";
  if (!add_line(out, "folder", escape_notes_name(file.folder))) return std::nullopt;
  if (!notes.lastHighlighted.empty() &&
      !add_line(out, "highlighted", escape_notes_name(notes.lastHighlighted))) {
    return std::nullopt;
  }
  add_line(out, "order", word_of(order_words, notes.order));
  add_line(out, "filter", word_of(filter_words, notes.filter));
  out += "# map <plays> <last played> <last edited> <favourite or -> <name>, times in UTC\n";
  std::size_t maps = 0;
  for (const MapNote& map : notes.maps) {
    // parse_map refuses an empty name, so a single such line would make the whole file unreadable.
    if (map.realName.empty()) continue;
    if (++maps > notes_map_limit) return std::nullopt;
    std::string fields = std::to_string(map.plays);
    fields += ' ';
    fields += time_text(map.lastPlayed);
    fields += ' ';
    fields += time_text(map.lastEdited);
    fields += ' ';
    fields += map.favourite ? favourite_word : never;
    fields += ' ';
    fields += escape_notes_name(map.realName);
    if (!add_line(out, "map", fields)) return std::nullopt;
  }
  // The reader's own size limit, so that a file it would refuse is not handed out for writing.
  if (out.size() > notes_size_limit) return std::nullopt;
  return out;
}

std::optional<NotesFile> parse_notes_file(std::string_view text) {
  if (text.size() > notes_size_limit) return std::nullopt;
  // An editor on Windows may begin the file with a byte order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  NotesFile file;
  std::size_t mapLines = 0;
  // A count for sizing only. A map line cannot be the first line, so each has a line feed before
  // it; repeated names make the count too high, which does no harm. The cap below keeps a text
  // full of such lines from reserving more than the limit.
  for (std::size_t at = text.find("\nmap "); at != std::string_view::npos;
       at = text.find("\nmap ", at + 1)) {
    ++mapLines;
  }
  file.notes.maps.reserve(std::min(mapLines, notes_map_limit));
  MapIndex placeOf(file.notes.maps, file.notes.maps.capacity());
  bool first = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line feed is taken whole, and the empty rest ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() > notes_line_limit) return std::nullopt;
    if (first) {
      if (line != version_line) return std::nullopt;
      first = false;
      continue;
    }
    // A key without a blank has an empty value: that is accepted as a name for "folder" and
    // "highlighted", but refused for the other known keys.
    const std::size_t blank = line.find(' ');
    const std::string_view key = line.substr(0, blank);
    const std::string_view value =
        blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    if (key == "folder" || key == "highlighted") {
      std::optional<std::string> name = unescape_notes_name(value);
      if (!name) return std::nullopt;
      (key == "folder" ? file.folder : file.notes.lastHighlighted) = std::move(*name);
    } else if (key == "order") {
      const std::optional<MapOrder> order = value_of(order_words, value);
      if (!order) return std::nullopt;
      file.notes.order = *order;
    } else if (key == "filter") {
      const std::optional<MapFilter> filter = value_of(filter_words, value);
      if (!filter) return std::nullopt;
      file.notes.filter = *filter;
    } else if (key == "map") {
      std::optional<MapNote> map = parse_map(value);
      if (!map) return std::nullopt;
      // The reference points into the index, so the slot must be filled before the next lookup.
      // Lines for A, B and A again leave two maps, with A's later values still in first place.
      std::uint32_t& place = placeOf.place_of(map->realName);
      if (place != MapIndex::none) {
        file.notes.maps[place] = std::move(*map);
      } else {
        // Tested only for a new name, so a repeated one can still replace its entry when the list
        // is full.
        if (file.notes.maps.size() == notes_map_limit) return std::nullopt;
        place = static_cast<std::uint32_t>(file.notes.maps.size());
        file.notes.maps.push_back(std::move(*map));
      }
    }
    // Anything else (a blank line, a comment, a key this version does not know) is passed over.
  }
  // The version line was never met: the text was empty, or held nothing but the byte order mark.
  if (first) return std::nullopt;
  return file;
}

}  // namespace mapbrowser

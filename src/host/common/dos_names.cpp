// The 8.3 names of host files: which host names DOS could hold as they are, and the "~"
// aliases of all the others, unique in their directory and derived from the name alone.
#include "host/common/dos_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

namespace mapbrowser {
namespace {

// The characters DOS allows in a file name besides letters and digits.
constexpr std::string_view dos_punctuation = "!#$%&'()-@^_`{}~";

constexpr bool is_letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool is_digit(unsigned char c) {
  return c >= '0' && c <= '9';
}

// Which bytes DOS allows in a file name, by byte: every host name of a folder is tested.
constexpr std::array<bool, 256> dos_name_chars = [] {
  std::array<bool, 256> allowed{};
  for (unsigned c = 0; c < 256; ++c) {
    allowed[c] =
        is_letter(static_cast<unsigned char>(c)) || is_digit(static_cast<unsigned char>(c));
  }
  for (const char c : dos_punctuation) allowed[static_cast<unsigned char>(c)] = true;
  return allowed;
}();

constexpr bool is_dos_name_char(unsigned char c) {
  return dos_name_chars[c];
}

// Aliases use a narrower set than DOS allows: they are made up by this program and end up in
// listings and argument lists, so they hold nothing that looks like an option or a shell word.
constexpr std::array<bool, 256> alias_chars = [] {
  std::array<bool, 256> allowed{};
  for (unsigned c = 0; c < 256; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    allowed[c] = is_letter(byte) || is_digit(byte) || byte == '_';
  }
  return allowed;
}();

constexpr bool is_alias_char(unsigned char c) {
  return alias_chars[c];
}

// Up to `limit` characters of a part of the name that an alias may hold, in upper case, put at
// `out`; how many.
std::size_t put_alias_part(std::string_view part, std::size_t limit, char* out) {
  std::size_t size = 0;
  for (char c : part) {
    if (size == limit) break;
    if (is_alias_char(static_cast<unsigned char>(c))) out[size++] = ascii_upper(c);
  }
  return size;
}

// The name's part that an alias keeps: around its last dot, leading dots belonging to neither.
struct AliasParts {
  std::string_view stem;
  std::string_view extension;
  bool hasDot = false;
};

AliasParts alias_parts(std::string_view hostName) {
  std::size_t start = 0;
  while (start < hostName.size() && hostName[start] == '.') ++start;
  const std::string_view name = hostName.substr(start);
  for (std::size_t dot = name.size(); dot-- > 0;) {
    if (name[dot] == '.') return {name.substr(0, dot), name.substr(dot + 1), true};
  }
  return {name, {}, false};
}

// How many hashed codes an alias form offers a name before the next, longer form is tried.
constexpr unsigned tries_per_form = 8;
// Forms 0 to 4: a stem of 4 - form characters and a code of 3 + form digits.
constexpr unsigned last_form = 4;

// The aliases of one host name, attempt by attempt: the parts of the name and the FNV-1a hash
// of the whole name are worked out once.
class AliasMaker {
 public:
  // The longest alias: four characters, "~", three digits, a dot and three.
  static constexpr std::size_t most_bytes = 12;

  explicit AliasMaker(std::string_view hostName) {
    const AliasParts parts = alias_parts(hostName);
    stemSize_ = put_alias_part(parts.stem, 4, stem_.data());
    if (parts.hasDot) {
      const std::size_t size = put_alias_part(parts.extension, 3, extension_.data() + 1);
      if (size != 0) {
        extension_[0] = '.';
        extensionSize_ = size + 1;
      }
    }
    for (char c : hostName) {
      nameHash_ ^= static_cast<unsigned char>(c);
      nameHash_ *= 16777619u;
    }
  }

  std::string alias(unsigned attempt) const {
    std::array<char, most_bytes> text{};
    return {text.data(), put_alias(attempt, text)};
  }

  // Four characters of the stem, "~" and three base-36 digits of a hash of the whole name.
  // When a form's tries are used up, the stem gives a character to the code, down to none
  // and seven digits; that last form counts on from its hash, so that every one of its codes
  // comes up in turn and a free one is always found. Put at `text`; its length.
  std::size_t put_alias(unsigned attempt, std::array<char, most_bytes>& text) const {
    const unsigned form = std::min(attempt / tries_per_form, last_form);
    const std::size_t digitCount = 3 + form;
    std::uint64_t codes = 1;
    for (std::size_t i = 0; i < digitCount; ++i) codes *= 36;
    constexpr unsigned lastHashed = last_form * tries_per_form;
    std::uint64_t code = mixed_hash(std::min(attempt, lastHashed));
    if (attempt > lastHashed) code += attempt - lastHashed;
    code %= codes;

    static constexpr std::string_view digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const std::size_t stem = std::min<std::size_t>(stemSize_, 4 - form);
    std::copy_n(stem_.begin(), stem, text.begin());
    std::size_t size = stem;
    text[size++] = '~';
    for (std::size_t i = size + digitCount; i > size; code /= 36) text[--i] = digits[code % 36];
    size += digitCount;
    std::copy_n(extension_.begin(), extensionSize_, text.begin() + static_cast<long>(size));
    return size + extensionSize_;
  }

 private:
  std::uint32_t mixed_hash(unsigned attempt) const {
    std::uint32_t hash = nameHash_ ^ attempt * 0x9E3779B9u;
    // A final mix so that neighbouring attempts give unrelated codes.
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    return hash;
  }

  std::array<char, 4> stem_{};
  std::size_t stemSize_ = 0;
  std::array<char, 4> extension_{};  // "." and up to three, or nothing
  std::size_t extensionSize_ = 0;
  std::uint32_t nameHash_ = 2166136261u;  // FNV-1a
};

// An 8.3 name (at most 12 bytes: a short name or an alias) in upper case as a pair of numbers
// that compare as the names do, byte by byte; the bytes after the end are zeros, below any
// character, so a name sorts before the longer names it begins.
struct NameKey {
  std::uint64_t high = 0;  // bytes 0 to 7, the first the most significant
  std::uint64_t low = 0;   // bytes 8 to 11 in the top half
  auto operator<=>(const NameKey&) const = default;
};

// The key of an 8.3 name; with `caseOrder`, the low half of `low` also orders the names of one
// upper-case form as their bytes: they differ only in the case of their letters, and an
// upper-case letter sorts before its lower-case one, so the first difference decides, and a
// bit for each lower-case letter, the first position the highest, orders them.
NameKey name_key(std::string_view name, bool caseOrder = false) {
  NameKey key;
  const std::size_t size = std::min<std::size_t>(name.size(), 12);
  for (std::size_t i = 0; i < size; ++i) {
    const char c = name[i];
    const std::uint64_t byte = static_cast<unsigned char>(ascii_upper(c));
    if (i < 8) {
      key.high |= byte << (56 - 8 * i);
    } else {
      key.low |= byte << (56 - 8 * (i - 8));
    }
    if (caseOrder && is_ascii_lower(c)) key.low |= std::uint64_t{1} << (11 - i);
  }
  return key;
}

// The key without the case order.
NameKey upper_case_form(NameKey key) {
  key.low &= ~std::uint64_t{0xFFFFFFFF};
  return key;
}

// A host name's first 8 bytes as a number that orders names as their bytes do, unless two
// names share all eight.
std::uint64_t leading_bytes(std::string_view name) {
  std::uint64_t bytes = 0;
  for (std::size_t i = 0; i < name.size() && i < 8; ++i) {
    bytes |= std::uint64_t{static_cast<unsigned char>(name[i])} << (56 - 8 * i);
  }
  return bytes;
}

// The 8.3 names taken so far in a directory, for the contest of the aliases: a hash set of
// fixed room (at most `count` names go in), with no allocation a name.
class TakenNames {
 public:
  explicit TakenNames(std::size_t count) {
    std::size_t room = 16;
    unsigned bits = 4;
    for (; room < 2 * count; room *= 2) ++bits;
    slots_.resize(room);
    mask_ = room - 1;
    shift_ = 64 - bits;
  }
  // False when the name was taken already.
  bool insert(const NameKey& key) {
    // No 8.3 name is empty, so the empty key marks a free slot.
    for (std::size_t at = hash(key) & mask_;; at = (at + 1) & mask_) {
      if (slots_[at] == key) return false;
      if (slots_[at] == NameKey{}) {
        slots_[at] = key;
        return true;
      }
    }
  }

 private:
  // Multiplicative hashing: the top bits of the product depend on every bit of the name.
  std::size_t hash(const NameKey& key) const {
    const std::uint64_t mixed = (key.high ^ key.low * 0xC2B2AE3D27D4EB4Fu) * 0x9E3779B97F4A7C15u;
    return static_cast<std::size_t>(mixed >> shift_);
  }

  std::vector<NameKey> slots_;
  std::size_t mask_ = 0;
  unsigned shift_ = 60;
};

}  // namespace

bool is_short_name(std::string_view hostName) {
  // One pass, as every host name of a folder comes through here: at most 8 characters, then
  // optionally a dot and 1 to 3 more ("NAME." is not NAME), only characters DOS allows.
  const std::size_t size = hostName.size();
  if (size == 0 || size > 12) return false;
  std::size_t at = 0;
  while (at < size && at < 9 && is_dos_name_char(static_cast<unsigned char>(hostName[at]))) ++at;
  if (at == 0 || at > 8) return false;
  // DOS allows a leading "-", but a listed name that starts with one would be taken for an
  // option where it is handed to a program.
  if (hostName.front() == '-') return false;
  if (at == size) return true;
  if (hostName[at] != '.' || size - at - 1 == 0 || size - at - 1 > 3) return false;
  for (++at; at < size; ++at) {
    if (!is_dos_name_char(static_cast<unsigned char>(hostName[at]))) return false;
  }
  return true;
}

std::string short_alias(std::string_view hostName, unsigned attempt) {
  return AliasMaker(hostName).alias(attempt);
}

bool can_have_extension(std::string_view hostName, std::string_view extension) {
  // What follows the last dot, leading dots belonging to no part: the alias's extension comes
  // from it, and a valid short name, which has one dot at most and none in front, has it as
  // its own. Every name of a folder comes through here, most to be turned away at once.
  const std::size_t size = hostName.size();
  std::size_t start = 0;
  while (start < size && hostName[start] == '.') ++start;
  std::size_t tailStart = size;
  for (std::size_t at = size; at > start;) {
    if (hostName[--at] == '.') {
      tailStart = at + 1;
      break;
    }
  }
  const std::string_view tail = hostName.substr(tailStart);
  // The alias's: the first three characters of it that an alias may hold.
  std::size_t matched = 0;
  bool aliasHasIt = true;
  for (const char c : tail) {
    if (matched == 3) break;
    if (!is_alias_char(static_cast<unsigned char>(c))) continue;
    if (matched == extension.size() || ascii_upper(c) != extension[matched]) {
      aliasHasIt = false;
      break;
    }
    ++matched;
  }
  if (aliasHasIt && matched == extension.size()) return true;
  return std::equal(tail.begin(), tail.end(), extension.begin(), extension.end(),
                    [](char c, char upper) { return ascii_upper(c) == upper; }) &&
         is_short_name(hostName);
}

std::string_view extension_of(std::string_view shortName) {
  const std::size_t dot = shortName.find('.');
  return dot == std::string_view::npos ? std::string_view{} : shortName.substr(dot + 1);
}

ShortNameListing assign_short_names_in_order(const std::vector<std::string_view>& hostNames) {
  ShortNameListing listing;
  listing.names.resize(hostNames.size());

  // Byte order decides every contest, so the outcome does not depend on the order in which the
  // directory happens to be read. The valid short names sorted by their upper-case form, case
  // twins by their bytes: the first of each form keeps it, and the winners stand in the order
  // of a listing. Every comparison is one of two numbers.
  struct Plain {
    NameKey key;  // with the case order
    std::size_t index;
  };
  std::vector<Plain> plain;
  plain.reserve(hostNames.size());
  std::vector<std::size_t> needAlias;
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    if (is_short_name(hostNames[i])) {
      plain.push_back({name_key(hostNames[i], true), i});
    } else {
      needAlias.push_back(i);
    }
  }
  std::sort(plain.begin(), plain.end(),
            [](const Plain& a, const Plain& b) { return a.key < b.key; });
  // The winners are kept at the front of `plain`, under their upper-case form.
  std::size_t winnerCount = 0;
  for (const Plain& candidate : plain) {
    const NameKey key = upper_case_form(candidate.key);
    if (winnerCount != 0 && plain[winnerCount - 1].key == key) {
      needAlias.push_back(candidate.index);
    } else {
      listing.names[candidate.index] = upper_ascii(hostNames[candidate.index]);
      plain[winnerCount++] = {key, candidate.index};
    }
  }
  plain.resize(winnerCount);
  std::vector<std::size_t> winners(winnerCount);
  for (std::size_t i = 0; i < winnerCount; ++i) winners[i] = plain[i].index;
  if (needAlias.empty()) {
    listing.order = std::move(winners);
    return listing;
  }

  // Each name's key, for the aliases' contest and their place among the plain names.
  std::vector<NameKey> keys(hostNames.size());
  for (const Plain& winner : plain) keys[winner.index] = winner.key;
  // Aliases come after all plain names, so a plain name never loses its name to an alias, and
  // they are handed out in byte order of the host names.
  std::vector<std::uint64_t> leadingBytes(hostNames.size());
  for (const std::size_t index : needAlias) leadingBytes[index] = leading_bytes(hostNames[index]);
  std::sort(needAlias.begin(), needAlias.end(), [&](std::size_t a, std::size_t b) {
    if (leadingBytes[a] != leadingBytes[b]) return leadingBytes[a] < leadingBytes[b];
    return hostNames[a] < hostNames[b];
  });
  TakenNames taken(winners.size() + needAlias.size());
  for (const std::size_t index : winners) taken.insert(keys[index]);
  for (const std::size_t index : needAlias) {
    const AliasMaker maker(hostNames[index]);
    std::array<char, AliasMaker::most_bytes> alias{};
    for (unsigned attempt = 0;; ++attempt) {
      const std::string_view text(alias.data(), maker.put_alias(attempt, alias));
      const NameKey key = name_key(text);
      if (taken.insert(key)) {
        listing.names[index] = text;
        keys[index] = key;
        break;
      }
    }
  }
  const auto byName = [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; };
  std::sort(needAlias.begin(), needAlias.end(), byName);
  listing.order.resize(hostNames.size());
  std::merge(winners.begin(), winners.end(), needAlias.begin(), needAlias.end(),
             listing.order.begin(), byName);
  return listing;
}

std::vector<std::string> assign_short_names(const std::vector<std::string>& hostNames) {
  return assign_short_names_in_order(
             std::vector<std::string_view>(hostNames.begin(), hostNames.end()))
      .names;
}

}  // namespace mapbrowser

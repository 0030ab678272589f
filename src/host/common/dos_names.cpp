// The 8.3 names of host files: which host names DOS could hold as they are, and the "~"
// aliases of all the others, unique in their directory and derived from the name alone.
#include "host/common/dos_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <unordered_set>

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

bool is_dos_name_char(unsigned char c) {
  return is_letter(c) || is_digit(c) ||
         dos_punctuation.find(static_cast<char>(c)) != std::string_view::npos;
}

// Aliases use a narrower set than DOS allows: they are made up by this program and end up in
// listings and argument lists, so they hold nothing that looks like an option or a shell word.
constexpr bool is_alias_char(unsigned char c) {
  return is_letter(c) || is_digit(c) || c == '_';
}

std::string alias_part(std::string_view part, std::size_t limit) {
  std::string out;
  for (char c : part) {
    if (out.size() == limit) break;
    if (is_alias_char(static_cast<unsigned char>(c))) out += ascii_upper(c);
  }
  return out;
}

// The name's part that an alias keeps: around its last dot, leading dots belonging to neither.
struct AliasParts {
  std::string_view stem;
  std::string_view extension;
  bool hasDot = false;
};

AliasParts alias_parts(std::string_view hostName) {
  const std::size_t start = hostName.find_first_not_of('.');
  const std::string_view name =
      start == std::string_view::npos ? std::string_view{} : hostName.substr(start);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}, false};
  return {name.substr(0, dot), name.substr(dot + 1), true};
}

// How many hashed codes an alias form offers a name before the next, longer form is tried.
constexpr unsigned tries_per_form = 8;
// Forms 0 to 4: a stem of 4 - form characters and a code of 3 + form digits.
constexpr unsigned last_form = 4;

// The aliases of one host name, attempt by attempt: the parts of the name and the FNV-1a hash
// of the whole name are worked out once.
class AliasMaker {
 public:
  explicit AliasMaker(std::string_view hostName) {
    const AliasParts parts = alias_parts(hostName);
    stem_ = alias_part(parts.stem, 4);
    if (parts.hasDot) {
      const std::string extension = alias_part(parts.extension, 3);
      if (!extension.empty()) extension_ = "." + extension;
    }
    for (char c : hostName) {
      nameHash_ ^= static_cast<unsigned char>(c);
      nameHash_ *= 16777619u;
    }
  }

  // Four characters of the stem, "~" and three base-36 digits of a hash of the whole name.
  // When a form's tries are used up, the stem gives a character to the code, down to none
  // and seven digits; that last form counts on from its hash, so that every one of its codes
  // comes up in turn and a free one is always found.
  std::string alias(unsigned attempt) const {
    const unsigned form = std::min(attempt / tries_per_form, last_form);
    const std::size_t digitCount = 3 + form;
    std::uint64_t codes = 1;
    for (std::size_t i = 0; i < digitCount; ++i) codes *= 36;
    constexpr unsigned lastHashed = last_form * tries_per_form;
    std::uint64_t code = mixed_hash(std::min(attempt, lastHashed));
    if (attempt > lastHashed) code += attempt - lastHashed;
    code %= codes;

    static constexpr std::string_view digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string alias = stem_.substr(0, 4 - form);
    alias += '~';
    alias.append(digitCount, '0');
    for (std::size_t i = alias.size(); code != 0; code /= 36) alias[--i] = digits[code % 36];
    alias += extension_;
    return alias;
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

  std::string stem_;                      // up to four characters
  std::string extension_;                 // "" or "." and up to three
  std::uint32_t nameHash_ = 2166136261u;  // FNV-1a
};

}  // namespace

bool is_short_name(std::string_view hostName) {
  const std::size_t dot = hostName.find('.');
  const std::string_view base = hostName.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : hostName.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;  // "NAME." is not NAME
  // DOS allows a leading "-", but a listed name that starts with one would be taken for an
  // option where it is handed to a program.
  if (base.front() == '-') return false;
  auto legal = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(),
                       [](char c) { return is_dos_name_char(static_cast<unsigned char>(c)); });
  };
  return legal(base) && legal(extension);
}

std::string short_alias(std::string_view hostName, unsigned attempt) {
  return AliasMaker(hostName).alias(attempt);
}

ShortNameExtensions short_name_extensions(std::string_view hostName) {
  ShortNameExtensions extensions;
  if (is_short_name(hostName)) extensions.plain = upper_ascii(extension_of(hostName));
  const AliasParts parts = alias_parts(hostName);
  if (parts.hasDot) extensions.alias = alias_part(parts.extension, 3);
  return extensions;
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
  // of a listing.
  struct Plain {
    std::string name;
    std::size_t index;
  };
  std::vector<Plain> plain;
  plain.reserve(hostNames.size());
  std::vector<std::size_t> needAlias;
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    if (is_short_name(hostNames[i])) {
      plain.push_back({upper_ascii(hostNames[i]), i});
    } else {
      needAlias.push_back(i);
    }
  }
  std::sort(plain.begin(), plain.end(), [&](const Plain& a, const Plain& b) {
    const int byName = a.name.compare(b.name);
    return byName != 0 ? byName < 0 : hostNames[a.index] < hostNames[b.index];
  });
  std::vector<std::size_t> winners;
  winners.reserve(plain.size());
  for (Plain& candidate : plain) {
    if (!winners.empty() && listing.names[winners.back()] == candidate.name) {
      needAlias.push_back(candidate.index);
    } else {
      listing.names[candidate.index] = std::move(candidate.name);
      winners.push_back(candidate.index);
    }
  }
  if (needAlias.empty()) {
    listing.order = std::move(winners);
    return listing;
  }

  // Aliases come after all plain names, so a plain name never loses its name to an alias, and
  // they are handed out in byte order of the host names.
  std::sort(needAlias.begin(), needAlias.end(),
            [&](std::size_t a, std::size_t b) { return hostNames[a] < hostNames[b]; });
  auto byName = [&](std::size_t a, std::size_t b) { return listing.names[a] < listing.names[b]; };
  const auto plainTaken = [&](const std::string& alias) {
    const auto at = std::lower_bound(
        winners.begin(), winners.end(), alias,
        [&](std::size_t index, const std::string& name) { return listing.names[index] < name; });
    return at != winners.end() && listing.names[*at] == alias;
  };
  std::unordered_set<std::string> aliases;
  aliases.reserve(needAlias.size() * 2);
  for (std::size_t index : needAlias) {
    const AliasMaker maker(hostNames[index]);
    for (unsigned attempt = 0;; ++attempt) {
      std::string alias = maker.alias(attempt);
      if (!plainTaken(alias) && !aliases.contains(alias)) {
        listing.names[index] = *aliases.insert(std::move(alias)).first;
        break;
      }
    }
  }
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

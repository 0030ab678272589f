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

// How many hashed codes an alias form offers a name before the next, longer form is tried.
constexpr unsigned tries_per_form = 8;
// Forms 0 to 4: a stem of 4 - form characters and a code of 3 + form digits.
constexpr unsigned last_form = 4;

// The aliases of one host name, attempt by attempt: the parts of the name and the FNV-1a hash
// of the whole name are worked out once.
class AliasMaker {
 public:
  explicit AliasMaker(std::string_view hostName) {
    // The stem and extension are taken around the last dot; leading dots belong to neither.
    const std::size_t start = hostName.find_first_not_of('.');
    const std::string_view name =
        start == std::string_view::npos ? std::string_view{} : hostName.substr(start);
    const std::size_t dot = name.rfind('.');
    stem_ = alias_part(name.substr(0, dot), 4);
    if (dot != std::string_view::npos) {
      const std::string extension = alias_part(name.substr(dot + 1), 3);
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

std::vector<std::string> assign_short_names(const std::vector<std::string>& hostNames) {
  // Byte order decides every contest, so the outcome does not depend on the order in which
  // the directory happens to be read.
  std::vector<std::size_t> order(hostNames.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return hostNames[a] < hostNames[b]; });

  std::vector<std::string> shortNames(hostNames.size());
  std::unordered_set<std::string> taken;
  taken.reserve(hostNames.size() * 2);
  std::vector<std::size_t> needAlias;
  for (std::size_t index : order) {
    const std::string& host = hostNames[index];
    if (is_short_name(host)) {
      std::string plain = upper_ascii(host);
      if (taken.insert(plain).second) {
        shortNames[index] = std::move(plain);
        continue;
      }
    }
    needAlias.push_back(index);
  }
  // Aliases come after all plain names, so a plain name never loses its name to an alias.
  for (std::size_t index : needAlias) {
    const AliasMaker maker(hostNames[index]);
    for (unsigned attempt = 0;; ++attempt) {
      std::string alias = maker.alias(attempt);
      if (!taken.contains(alias)) {
        shortNames[index] = *taken.insert(std::move(alias)).first;
        break;
      }
    }
  }
  return shortNames;
}

}  // namespace mapbrowser

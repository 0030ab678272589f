#include "host/common/text_beside.h"

#include <algorithm>

#include "console/ascii_case.h"
#include "console/cp437.h"
#include "console/letter_case.h"

namespace mapbrowser {
namespace {

constexpr std::string_view map_extension = ".map";
constexpr std::string_view text_extension = ".txt";

bool is_ascii(std::string_view text) {
  for (const char byte : text) {
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  }
  return true;
}

// Each character in lower case; a byte that starts no whole character as itself.
std::u32string folded(std::string_view text);

// The name in one case, as bytes to sort by: ASCII lowered, and beyond it each character folded.
std::string folded_key(std::string_view name) {
  if (is_ascii(name)) return lower_ascii(name);
  std::string key;
  for (const char32_t character : folded(name)) {
    if (character > 0x10FFFF) {
      key += static_cast<char>(character - 0x110000);
    } else {
      cp437::append_utf8(key, character);
    }
  }
  return key;
}

// Of two texts beside the map, whether `name` is to be taken before `best`: spelled as wanted,
// then with the map's stem, then the first in byte order.
bool taken_before(const std::string& name, const std::string& best, const std::string& wanted) {
  const std::string_view stem = std::string_view(wanted).substr(0, wanted.size() - 4);
  const auto rank = [&](const std::string& text) {
    if (text == wanted) return 0;
    return text.starts_with(stem) && text.size() == wanted.size() ? 1 : 2;
  };
  const int now = rank(name);
  const int before = rank(best);
  return now < before || (now == before && name < best);
}

std::u32string folded(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const cp437::Utf8Character character = cp437::read_utf8(text.substr(i));
    if (character.length == 0) {
      // Kept apart from every character: above the code points.
      out += static_cast<char32_t>(0x110000 + static_cast<unsigned char>(text[i]));
      ++i;
    } else {
      const char32_t code = character.codePoint;
      out += code < 0x80 ? static_cast<unsigned char>(ascii_lower(static_cast<char>(code)))
                         : lower_letter(code);
      i += character.length;
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> text_name_beside(std::string_view mapHostName) {
  if (mapHostName.size() <= map_extension.size()) return std::nullopt;
  const std::string_view extension = mapHostName.substr(mapHostName.size() - map_extension.size());
  if (!equal_ignoring_case(extension, map_extension)) return std::nullopt;
  std::string name(mapHostName.substr(0, mapHostName.size() - extension.size()));
  for (std::size_t i = 0; i < text_extension.size(); ++i) {
    name += is_ascii_upper(extension[i]) ? ascii_upper(text_extension[i]) : text_extension[i];
  }
  return name;
}

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (equal_ignoring_case(a, b)) return true;
  if (is_ascii(a) && is_ascii(b)) return false;
  return folded(a) == folded(b);
}

std::optional<std::size_t> find_text_beside(std::string_view mapHostName,
                                            const std::vector<HostEntry>& entries) {
  const std::optional<std::string> wanted = text_name_beside(mapHostName);
  if (!wanted) return std::nullopt;
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const HostEntry& entry = entries[i];
    // The name's length settles most entries of a big folder at once; a letter beyond ASCII
    // may take other bytes in other case.
    if (entry.isDirectory || (entry.name.size() != wanted->size() && is_ascii(entry.name)) ||
        !same_name_ignoring_case(entry.name, *wanted)) {
      continue;
    }
    if (!best || taken_before(entry.name, entries[*best].name, *wanted)) best = i;
  }
  return best;
}

TextsBeside::TextsBeside(const std::vector<HostEntry>& entries) : entries_(entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& name = entries[i].name;
    if (entries[i].isDirectory || name.size() <= text_extension.size() ||
        !equal_ignoring_case(std::string_view(name).substr(name.size() - text_extension.size()),
                             text_extension)) {
      continue;
    }
    byName_.emplace_back(folded_key(name), i);
  }
  std::sort(byName_.begin(), byName_.end());
}

std::optional<std::size_t> TextsBeside::find(std::string_view mapHostName) const {
  const std::optional<std::string> wanted = text_name_beside(mapHostName);
  if (!wanted) return std::nullopt;
  const std::string key = folded_key(*wanted);
  auto at = std::lower_bound(byName_.begin(), byName_.end(), key,
                             [](const auto& text, const std::string& k) { return text.first < k; });
  std::optional<std::size_t> best;
  for (; at != byName_.end() && at->first == key; ++at) {
    if (!best || taken_before(entries_[at->second].name, entries_[*best].name, *wanted)) {
      best = at->second;
    }
  }
  return best;
}

}  // namespace mapbrowser

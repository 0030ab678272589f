// DOS wildcard matching, done as DOS does it: both names are laid out as 8 + 3 blank-padded
// fields, and "?" in the pattern matches any character of the field, the padding included.
#include "shell/wildcard.h"

#include <algorithm>
#include <array>

#include "console/ascii_case.h"

namespace mapbrowser {
namespace {

using Fields = std::array<char, 11>;

void fill_field(std::string_view part, char* field, std::size_t width) {
  std::size_t at = 0;
  for (char c : part) {
    if (at == width) break;
    if (c == '*') {
      while (at < width) field[at++] = '?';
      break;
    }
    field[at++] = ascii_upper(c);
  }
}

Fields layout(std::string_view name, bool isPattern) {
  Fields fields;
  fields.fill(' ');
  // The first dot divides the name; a later one is laid out as an ordinary extension character.
  const std::size_t dot = name.find('.');
  fill_field(name.substr(0, dot), fields.data(), 8);
  if (dot != std::string_view::npos) {
    fill_field(name.substr(dot + 1), fields.data() + 8, 3);
  } else if (isPattern && name.find('*') != std::string_view::npos) {
    fill_field("*", fields.data() + 8, 3);
  }
  return fields;
}

}  // namespace

bool has_wildcards(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

WildcardPattern::WildcardPattern(std::string_view pattern) : fields_(layout(pattern, true)) {
  const auto wild = [](char c) { return c == '?'; };
  anyNameOfItsExtension_ = std::all_of(fields_.begin(), fields_.begin() + 8, wild) &&
                           std::none_of(fields_.begin() + 8, fields_.end(), wild);
}

bool WildcardPattern::matches_every_name() const {
  return std::all_of(fields_.begin(), fields_.end(), [](char c) { return c == '?'; });
}

bool WildcardPattern::matches(std::string_view shortName) const {
  const Fields name = layout(shortName, false);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i] != '?' && fields_[i] != name[i]) return false;
  }
  return true;
}

bool matches_wildcard(std::string_view pattern, std::string_view shortName) {
  return WildcardPattern(pattern).matches(shortName);
}

std::optional<std::string> fixed_extension(std::string_view pattern) {
  const Fields wanted = layout(pattern, true);
  std::string extension(wanted.begin() + 8, wanted.end());
  if (extension.find('?') != std::string::npos) return std::nullopt;
  // For an all-blank extension the search gives npos, which plus 1 wraps to 0, so everything is
  // erased and "" is returned.
  extension.erase(extension.find_last_not_of(' ') + 1);
  return extension;
}

std::string renamed_by_wildcards(std::string_view target, std::string_view sourceShortName) {
  const Fields wanted = layout(target, true);
  const Fields source = layout(sourceShortName, false);
  std::string name;
  std::string extension;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const char c = wanted[i] == '?' ? source[i] : wanted[i];
    if (c != ' ') (i < 8 ? name : extension) += c;
  }
  return extension.empty() ? name : name + "." + extension;
}

}  // namespace mapbrowser

// Carrying a file's case style over to its new name when it is renamed.
#include "shell/rename_case.h"

#include <algorithm>

namespace mapbrowser {
namespace {

constexpr bool is_lower(char c) {
  return c >= 'a' && c <= 'z';
}
constexpr bool is_upper(char c) {
  return c >= 'A' && c <= 'Z';
}
constexpr char to_lower(char c) {
  return is_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char to_upper(char c) {
  return is_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string styled_host_name(std::string_view oldHostName, std::string_view newShortName) {
  const bool anyLower = std::any_of(oldHostName.begin(), oldHostName.end(), is_lower);
  const bool anyUpper = std::any_of(oldHostName.begin(), oldHostName.end(), is_upper);
  const bool upperStyle = anyUpper && !anyLower;
  std::string name(newShortName);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char old = i < oldHostName.size() ? oldHostName[i] : ' ';
    const bool upper = is_upper(old) || (!is_lower(old) && upperStyle);
    name[i] = upper ? to_upper(name[i]) : to_lower(name[i]);
  }
  return name;
}

}  // namespace mapbrowser

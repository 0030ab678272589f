// Carrying a file's case style over to its new name when it is renamed.
#include "shell/rename_case.h"

#include <algorithm>

#include "console/ascii_case.h"

namespace mapbrowser {

std::string styled_host_name(std::string_view oldHostName, std::string_view newShortName) {
  const bool anyLower = std::any_of(oldHostName.begin(), oldHostName.end(), is_ascii_lower);
  const bool anyUpper = std::any_of(oldHostName.begin(), oldHostName.end(), is_ascii_upper);
  const bool upperStyle = anyUpper && !anyLower;
  std::string name(newShortName);
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char old = i < oldHostName.size() ? oldHostName[i] : ' ';
    const bool upper = is_ascii_upper(old) || (!is_ascii_lower(old) && upperStyle);
    name[i] = upper ? ascii_upper(name[i]) : ascii_lower(name[i]);
  }
  return name;
}

}  // namespace mapbrowser

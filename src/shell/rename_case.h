// The host name a renamed file gets: its new 8.3 name written in the case style of its old host
// name, so that renaming a file away and back gives it its old host name again.
#pragma once

#include <string>
#include <string_view>

namespace mapbrowser {

// Each letter takes the case of the letter at the same place in the old name; where the old
// name has none, lower case, unless the old name has no lower-case letter at all.
std::string styled_host_name(std::string_view oldHostName, std::string_view newShortName);

}  // namespace mapbrowser

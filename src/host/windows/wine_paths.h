// Under wine the map folder is a Linux one, where newboard.map and NEWBOARD.MAP are two files,
// but the Win32 calls fold case all the same and take an entry spelled otherwise for a name.
// Wine's own path to the Linux file ("\\?\unix\home\...") names it exactly.
#pragma once

#include <string>

namespace mapbrowser {

// The path of the entry that `path` names exactly, its last part as given; nothing outside
// wine, where the system's own path is the exact one.
std::wstring exact_path_under_wine(const std::wstring& path);

}  // namespace mapbrowser

// Which names of a folder Win32 programs can open by name. A folder that another system wrote
// (a Linux disk, a share, wine's view of a Linux folder) may hold names that Windows never
// makes: a control character, one of < > : " / \ | ? *, a space or a dot at the end (which
// the system's path rules cut off). The game and the editor could not open such a map, so the
// folder view leaves it out, as it leaves out a link or a device.
#pragma once

#include <string_view>

namespace mapbrowser {

bool win32_can_open(std::wstring_view name);

}  // namespace mapbrowser

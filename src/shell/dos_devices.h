// DOS's devices, which are in every directory: a name whose last component is NUL, CON, AUX,
// PRN, COM1 to COM4 or LPT1 to LPT3, with any extension, means the device wherever it stands,
// never a file of that name. The same on every platform, so that neither a file called "nul" or
// "prn" is made on Linux nor Windows' own devices of those names are reached through the
// folder.
#pragma once

#include <string_view>

#include "host/common/dos_folder_view.h"

namespace mapbrowser {

enum class DosDevice { none, nul, con };

struct DeviceName {
  DosDevice device = DosDevice::none;
  int error = 0;  // a device in a directory that is not there: the view's error (76)
};

// Whether a component of a normalised path ("PRN", "COM1.TXT") names a device.
bool is_device_name(std::string_view component);

// The device that a name given to a command means, and whether its directory is there
// ("SUB\NUL" is the device only while SUB is a directory, as the usual test for a folder
// asks); `none` for any other name.
DeviceName device_named(DosFolderView& folder, std::string_view name);

}  // namespace mapbrowser

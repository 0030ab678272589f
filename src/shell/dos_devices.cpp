// Telling DOS's device names from file names, after the name is made a path of the drive.
#include "shell/dos_devices.h"

#include <array>

#include "console/error_codes.h"

namespace mapbrowser {
namespace {

struct DeviceEntry {
  std::string_view name;
  DosDevice device;
};

constexpr std::array<DeviceEntry, 2> devices{{
    {"NUL", DosDevice::nul},
    {"CON", DosDevice::con},
}};

}  // namespace

DeviceName device_named(DosFolderView& folder, std::string_view name) {
  const NormalisedName normalised = folder.normalise(name);
  if (normalised.error != 0) return {};
  // The normalised path is in capitals: "C:\SUB\NUL.TXT".
  const std::string_view path = normalised.path;
  const std::string_view last = path.substr(path.rfind('\\') + 1);
  const std::string_view base = last.substr(0, last.find('.'));
  DeviceName found;
  for (const DeviceEntry& entry : devices) {
    if (entry.name == base) found.device = entry.device;
  }
  if (found.device == DosDevice::none) return found;
  // The entry itself need not be there, its directory must.
  const int error = folder.locate(path).error;
  if (error != 0 && error != error::file_not_found) found.error = error;
  return found;
}

}  // namespace mapbrowser

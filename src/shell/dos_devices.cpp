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

// The ports lead nowhere here: what is written to them goes where NUL's output goes, and
// reading them gives nothing.
constexpr std::array<DeviceEntry, 11> devices{{
    {"NUL", DosDevice::nul},
    {"CON", DosDevice::con},
    {"AUX", DosDevice::nul},
    {"PRN", DosDevice::nul},
    {"COM1", DosDevice::nul},
    {"COM2", DosDevice::nul},
    {"COM3", DosDevice::nul},
    {"COM4", DosDevice::nul},
    {"LPT1", DosDevice::nul},
    {"LPT2", DosDevice::nul},
    {"LPT3", DosDevice::nul},
}};

// The device of a component in capitals, with or without an extension.
DosDevice device_of(std::string_view component) {
  const std::string_view base = component.substr(0, component.find('.'));
  for (const DeviceEntry& entry : devices) {
    if (entry.name == base) return entry.device;
  }
  return DosDevice::none;
}

}  // namespace

bool is_device_name(std::string_view component) {
  return device_of(component) != DosDevice::none;
}

DeviceName device_named(DosFolderView& folder, std::string_view name) {
  const NormalisedName normalised = folder.normalise(name);
  if (normalised.error != 0) return {};
  // The normalised path is in capitals: "C:\SUB\NUL.TXT".
  const std::string_view path = normalised.path;
  DeviceName found;
  found.device = device_of(path.substr(path.rfind('\\') + 1));
  if (found.device == DosDevice::none) return found;
  // The entry itself need not be there, its directory must.
  const int error = folder.locate(path).error;
  if (error != 0 && error != error::file_not_found) found.error = error;
  return found;
}

}  // namespace mapbrowser

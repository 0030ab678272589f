// The DOS view of the map folder on Windows: the view that Linux has, over the folder's Win32
// host tree, so that the same names get the same 8.3 names and aliases on both.
#pragma once

#include <memory>
#include <string>

#include "host/common/dos_view.h"
#include "host/windows/folder_tree.h"

namespace mapbrowser {

class WindowsFolder : public DosView {
 public:
  // The folder (UTF-8) that is the root of drive C:. When it cannot be opened, every name is
  // in a missing directory (76).
  explicit WindowsFolder(const std::string& rootPath)
      : DosView(std::make_unique<WindowsFolderTree>(rootPath)) {}

  // The wide path of a host path of the folder, for the file API.
  std::wstring wide_path(const std::string& hostPath) const {
    return static_cast<const WindowsFolderTree&>(tree()).wide_path(hostPath);
  }
};

}  // namespace mapbrowser

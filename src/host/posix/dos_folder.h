// The DOS view of the map folder on Linux: the shared view over the folder's POSIX host tree.
#pragma once

#include <memory>
#include <string>

#include "host/common/dos_view.h"
#include "host/posix/folder_tree.h"

namespace mapbrowser {

class DosFolder : public DosView {
 public:
  // The host directory that is the root of drive C:. When it cannot be opened, every name is
  // in a missing directory (76).
  explicit DosFolder(const std::string& rootPath)
      : DosView(std::make_unique<PosixFolderTree>(rootPath)) {}
};

}  // namespace mapbrowser

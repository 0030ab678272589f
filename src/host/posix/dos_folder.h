// The DOS view of the map folder on Linux: the shared view over the folder's POSIX host tree,
// with the tree's descriptors for the shell's own changes to the folder.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>

#include "host/common/dos_view.h"
#include "host/posix/posix_folder_tree.h"

namespace mapbrowser {

class DosFolder : public DosView {
 public:
  // The host directory that is the root of drive C:. When it cannot be opened, every name is
  // in a missing directory (76).
  explicit DosFolder(const std::string& rootPath)
      : DosView(std::make_unique<PosixFolderTree>(rootPath)) {}

  // Opens a path relative to the root (a DosLocation's host_path() or hostDirectory) with
  // open(2)'s flags, resolved beneath the root: a link that leads out of the folder is
  // refused (EXDEV) as well as ".." and absolute paths. Whoever changes the folder names the
  // entry relative to its directory opened this way, never by a path from the root.
  int open_host(const std::string& hostPath, int flags, mode_t mode = 0) const {
    return posix_tree().open_host(hostPath, flags, mode);
  }
  // The root directory, for the *at() calls on the root's own entries.
  int root_fd() const { return posix_tree().root_fd(); }

 private:
  const PosixFolderTree& posix_tree() const { return static_cast<PosixFolderTree&>(tree()); }
};

}  // namespace mapbrowser

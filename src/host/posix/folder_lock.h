// The hold a running browser has on its map folder, so that a second browser there cannot hide
// the first one's newboard.map or delete its list. It is a kernel lock on a descriptor of the
// folder itself: the kernel drops it when the holder ends, however it ends, so a killed run
// never blocks the next one, and the folder gets no file of its own for it.
#pragma once

#include <string>

namespace mapbrowser {

class FolderLock {
 public:
  enum class Outcome { held, held_elsewhere, unavailable };

  // Takes the hold on this folder without waiting. `unavailable` when the folder cannot be
  // opened or its file system keeps no such locks; the run then goes on without one.
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  Outcome outcome() const { return outcome_; }

 private:
  int fd_ = -1;
  Outcome outcome_ = Outcome::unavailable;
};

}  // namespace mapbrowser

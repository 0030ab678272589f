// The lock a running browser has on its map folder, so that a second browser there cannot hide
// the first one's newboard.map or delete its list. The system drops it when the holder ends,
// however it ends, so a killed run never blocks the next one, and the folder gets no file of
// its own for it. Each system back end defines it: a kernel lock on a descriptor of the folder
// itself on Linux; on Windows a named mutex of the session, named by the folder's identity (its
// volume and file number, whatever path or case it was reached by).
#pragma once

#include <cstdint>
#include <string>

namespace mapbrowser {

class FolderLock {
 public:
  enum class Outcome { held, held_elsewhere, unavailable };

  // Takes the lock on this folder (UTF-8 on Windows) without waiting. `unavailable` when the
  // folder cannot be opened or its file system keeps no such locks; the run then goes on
  // without one.
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  Outcome outcome() const { return outcome_; }

 private:
  // What holds the lock: the folder's descriptor, or the mutex's handle; -1 for none.
  std::intptr_t holder_ = -1;
  Outcome outcome_ = Outcome::unavailable;
};

}  // namespace mapbrowser

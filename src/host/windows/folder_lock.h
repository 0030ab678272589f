// The lock a running browser has on its map folder on Windows, so that a second browser there
// cannot hide the first one's newboard.map or delete its list. It is a named mutex of the
// session, named by the folder's identity (its volume and file number, whatever path or case it
// was reached by): the system drops it when the holder ends, however it ends, and the folder
// gets no file of its own for it.
#pragma once

#include <windows.h>

#include <string>

namespace mapbrowser::windows {

class FolderLock {
 public:
  enum class Outcome { held, held_elsewhere, unavailable };

  // Takes the lock on this folder (UTF-8) without waiting. `unavailable` when the folder cannot
  // be opened; the run then goes on without one.
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  Outcome outcome() const { return outcome_; }

 private:
  HANDLE mutex_ = nullptr;
  Outcome outcome_ = Outcome::unavailable;
};

}  // namespace mapbrowser::windows

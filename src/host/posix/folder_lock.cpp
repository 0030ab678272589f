#include "host/posix/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace mapbrowser {

FolderLock::FolderLock(const std::string& folder) {
  // Close-on-exec: a game that outlives the browser must not keep the folder held.
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  int result = 0;
  while ((result = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result == 0) {
    outcome_ = Outcome::held;
  } else if (errno == EWOULDBLOCK) {
    outcome_ = Outcome::held_elsewhere;
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace mapbrowser

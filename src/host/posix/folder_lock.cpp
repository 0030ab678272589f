#include "host/common/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace mapbrowser {

FolderLock::FolderLock(const std::string& folder) {
  // Close-on-exec: a game that outlives the browser must not keep the folder held.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  holder_ = fd;
  int result = 0;
  while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result == 0) {
    outcome_ = Outcome::held;
  } else if (errno == EWOULDBLOCK) {
    outcome_ = Outcome::held_elsewhere;
  }
}

FolderLock::~FolderLock() {
  if (holder_ >= 0) ::close(static_cast<int>(holder_));
}

}  // namespace mapbrowser

// Resolution beneath the root with openat2(2): the kernel follows each link and refuses any step
// that would leave the root, so a link inside the folder cannot lead its users out.
#include "host/posix/beneath_root.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace mapbrowser {

// Opens paths relative to a root descriptor and tells what kind of entry they name. kind_beneath
// goes through open_beneath, which has the kernel resolve the path and turns to the walk here when
// that call is refused. The walk holds one directory at a time: for "a/b.map" it opens a, closes
// its copy of the root, then opens b.map in a.
int open_beneath_without_links(int rootFd, const std::string& path, int flags, mode_t mode) {
  // A duplicate, so that each step can close the directory it leaves while the caller's rootFd
  // stays open.
  int directory = ::fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
  std::size_t start = 0;
  while (directory >= 0) {
    const std::size_t slash = path.find('/', start);
    const bool last = slash == std::string::npos;
    std::string component = path.substr(start, last ? std::string::npos : slash - start);
    if (component == "..") {
      ::close(directory);
      errno = EXDEV;
      return -1;
    }
    if (last) {
      // An empty path, or the end of "maps/", means the directory reached so far.
      if (component.empty()) component = ".";
      const int fd = ::openat(directory, component.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
      // Saved because close may overwrite the errno that the caller reads.
      const int failure = errno;
      ::close(directory);
      errno = failure;
      return fd;
    }
    start = slash + 1;
    if (component.empty() || component == ".") continue;
    const int next =
        ::openat(directory, component.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int failure = errno;
    ::close(directory);
    errno = failure;
    // A failed step leaves -1 here, which ends the loop with errno still set.
    directory = next;
  }
  return -1;
}

int open_beneath(int rootFd, const std::string& path, int flags, mode_t mode) {
  open_how how{};
  how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
  how.mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  const char* const relative = path.empty() ? "." : path.c_str();
  for (;;) {
    const long fd = ::syscall(SYS_openat2, rootFd, relative, &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    if (errno == ENOSYS || errno == EPERM) {
      // EPERM is how some sandboxes refuse a system call they do not know.
      return open_beneath_without_links(rootFd, path, flags, mode);
    }
    // EAGAIN means that a rename or mount raced with the kernel's resolution, so the call is
    // repeated.
    if (errno != EINTR && errno != EAGAIN) return -1;
  }
}

EntryKind kind_beneath(int rootFd, const std::string& path, struct stat* status) {
  // O_PATH needs no read permission and does not wait on a FIFO.
  const int fd = open_beneath(rootFd, path, O_PATH);
  if (fd < 0) return EntryKind::missing;
  struct stat own {};
  struct stat& target = status != nullptr ? *status : own;
  const bool known = ::fstat(fd, &target) == 0;
  ::close(fd);
  if (!known) return EntryKind::missing;
  if (S_ISREG(target.st_mode)) return EntryKind::regular;
  if (S_ISDIR(target.st_mode)) return EntryKind::directory;
  return EntryKind::other;
}

}  // namespace mapbrowser

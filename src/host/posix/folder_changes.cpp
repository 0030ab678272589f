// The changes that mapshell makes to the folder on Linux: new files, redirections into
// existing ones, removals and renames, each through a directory opened beneath the root.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "host/posix/host_tree.h"

namespace mapbrowser {
namespace {

// A host directory opened beneath the root for the *at() calls on its entries.
class OpenDirectory {
 public:
  OpenDirectory(const PosixHostTree& tree, const std::string& hostDirectory)
      : fd_(tree.open_host(hostDirectory, O_RDONLY | O_DIRECTORY)) {}
  ~OpenDirectory() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenDirectory(const OpenDirectory&) = delete;
  OpenDirectory& operator=(const OpenDirectory&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The directory part of a host path ("" or "sub/dir/") and its last name.
std::pair<std::string, std::string> split_host_path(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return {std::string(), hostPath};
  return {hostPath.substr(0, slash + 1), hostPath.substr(slash + 1)};
}

}  // namespace

int PosixHostTree::create_file(const std::string& hostPath) {
  // O_EXCL: nothing that already holds the name is replaced or written through.
  return open_host(hostPath, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY, 0666);
}

int PosixHostTree::open_existing_file(const std::string& hostPath, bool forOutput, bool append) {
  // O_NOFOLLOW for writing only: a link that stays inside may be read. The open does not wait
  // (O_NONBLOCK) for a FIFO's other end.
  const int access = forOutput ? (O_WRONLY | O_NOFOLLOW | (append ? O_APPEND : 0)) : O_RDONLY;
  const int fd = open_host(hostPath, access | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  // A file that has other names too (a hard link) would give them the output as well.
  if (forOutput && status.st_nlink > 1) {
    ::close(fd);
    return append ? -1 : replace_by_new_file(hostPath, status);
  }
  if (forOutput && !append && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int PosixHostTree::replace_by_new_file(const std::string& hostPath, const struct stat& old) {
  const auto [hostDirectory, name] = split_host_path(hostPath);
  const OpenDirectory directory(*this, hostDirectory);
  const int fd = directory.fd();
  struct stat now {};
  // Only the entry that was opened is removed; whatever took its name meanwhile stays, and the
  // new file's O_EXCL then refuses to replace it.
  if (fd < 0 || ::fstatat(fd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
      now.st_dev != old.st_dev || now.st_ino != old.st_ino ||
      ::unlinkat(fd, name.c_str(), 0) != 0) {
    return -1;
  }
  return ::openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_NOFOLLOW, 0666);
}

FolderChange PosixHostTree::remove_file(const std::string& hostDirectory, const std::string& name) {
  const OpenDirectory directory(*this, hostDirectory);
  if (directory.fd() < 0 || ::unlinkat(directory.fd(), name.c_str(), 0) != 0) {
    return FolderChange::refused;
  }
  return FolderChange::done;
}

// Where the file system cannot promise to refuse an existing target, a hard link (which
// refuses one too) and an unlink do the rename.
FolderChange PosixHostTree::rename_entry(const std::string& hostDirectory,
                                         const std::string& oldName, const std::string& newName,
                                         bool isDirectory) {
  const OpenDirectory directory(*this, hostDirectory);
  const int fd = directory.fd();
  if (fd < 0) return FolderChange::refused;
  int result = ::renameat2(fd, oldName.c_str(), fd, newName.c_str(), RENAME_NOREPLACE);
  if (result != 0 && (errno == EINVAL || errno == ENOSYS) && !isDirectory) {
    result = ::linkat(fd, oldName.c_str(), fd, newName.c_str(), 0);
    if (result == 0) result = ::unlinkat(fd, oldName.c_str(), 0);
  }
  if (result == 0) return FolderChange::done;
  return errno == EEXIST ? FolderChange::name_taken : FolderChange::refused;
}

bool PosixHostTree::is_program_file(const std::string& hostPath, bool isBatch) {
  struct stat status {};
  if (rootFd_ < 0 || ::fstatat(rootFd_, hostPath.c_str(), &status, 0) != 0 ||
      !S_ISREG(status.st_mode)) {
    return false;
  }
  return isBatch || ::faccessat(rootFd_, hostPath.c_str(), X_OK, 0) == 0;
}

}  // namespace mapbrowser

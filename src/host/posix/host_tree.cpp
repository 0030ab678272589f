// Reading the map folder's directories and opening its files on Linux. Every path is opened
// beneath the root (openat2 with RESOLVE_BENEATH where there is one), and a link counts as what
// it points to only while that stays inside the folder.
#include "host/posix/host_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>
#include <numeric>
#include <optional>
#include <system_error>

#include "console/error_codes.h"
#include "host/posix/beneath_root.h"
#include "host/posix/early_looks.h"
#include "host/posix/shared_looks.h"

namespace mapbrowser {
namespace {

struct ErrnoCode {
  int errnoValue;
  int code;
};

// What the host's refusals to open a file mean to the file services; anything else is a
// missing file (53), as DOS reports it.
constexpr std::array<ErrnoCode, 11> open_refusals{{
    {ENOENT, error::file_not_found},
    {ENOTDIR, error::path_not_found},
    {EACCES, error::path_file_access_error},
    {EPERM, error::path_file_access_error},
    {EISDIR, error::path_file_access_error},
    {EAGAIN, error::permission_denied},
    {EBUSY, error::permission_denied},
    {ETXTBSY, error::permission_denied},
    {ENXIO, error::device_unavailable},
    {ENODEV, error::device_unavailable},
    {EIO, error::device_io_error},
}};

int open_error(int errnoValue) {
  for (const ErrnoCode& entry : open_refusals) {
    if (entry.errnoValue == errnoValue) return entry.code;
  }
  return error::file_not_found;
}

int io_error(int errnoValue) {
  if (errnoValue == EAGAIN || errnoValue == EWOULDBLOCK) return error::permission_denied;
  if (errnoValue == EIO) return error::device_io_error;
  return error::path_file_access_error;
}

class HostOpenFile : public OpenFile {
 public:
  explicit HostOpenFile(int fd) : fd_(fd) {}
  ~HostOpenFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  HostOpenFile(const HostOpenFile&) = delete;
  HostOpenFile& operator=(const HostOpenFile&) = delete;

  long read(char* buffer, std::size_t size, int& error) override {
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, size);
      if (got >= 0) return static_cast<long>(got);
      if (errno == EINTR) continue;
      error = io_error(errno);
      return -1;
    }
  }

  long read_at(std::int64_t offset, char* buffer, std::size_t size, int& error) override {
    for (;;) {
      const ssize_t got = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
      if (got >= 0) return static_cast<long>(got);
      if (errno == EINTR) continue;
      error = io_error(errno);
      return -1;
    }
  }

  std::int64_t length() override {
    struct stat status {};
    return ::fstat(fd_, &status) == 0 ? static_cast<std::int64_t>(status.st_size) : 0;
  }

  int close() override {
    const int fd = fd_;
    fd_ = -1;
    // The descriptor is gone even when close reports a failure, so it is never retried.
    return fd >= 0 && ::close(fd) != 0 && errno != EINTR ? io_error(errno) : 0;
  }

 private:
  int fd_;
};

// What a directory entry is to the view. A link is followed beneath the root; whatever is
// neither a regular file nor a directory (a FIFO, a socket, a device, a dangling link, a link
// loop or a link that leads out of the folder) is no part of the view. `status` is filled in
// for links, and for the others when details are asked for.
EntryKind entry_kind(int rootFd, int dirFd, const std::string& hostDirectory, const dirent& item,
                     bool withDetails, struct stat& status) {
  if (item.d_type == DT_REG || item.d_type == DT_DIR) {
    if (!withDetails) return item.d_type == DT_REG ? EntryKind::regular : EntryKind::directory;
    if (::fstatat(dirFd, item.d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
      return EntryKind::missing;
    }
    if (S_ISREG(status.st_mode)) return EntryKind::regular;
    if (S_ISDIR(status.st_mode)) return EntryKind::directory;
    if (!S_ISLNK(status.st_mode)) return EntryKind::other;
    // It became a link since it was read: it is resolved as one.
  } else if (item.d_type != DT_LNK && item.d_type != DT_UNKNOWN) {
    return EntryKind::other;
  }
  return kind_beneath(rootFd, hostDirectory + item.d_name, &status);
}

// A directory opened beneath the root and read with readdir, closed with it.
class DirectoryReader {
 public:
  DirectoryReader(int rootFd, const std::string& hostDirectory)
      : fd_(rootFd < 0 ? -1 : open_beneath(rootFd, hostDirectory, O_RDONLY | O_DIRECTORY)) {}
  ~DirectoryReader() {
    if (dir_ != nullptr) {
      ::closedir(dir_);
    } else if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  DirectoryReader(const DirectoryReader&) = delete;
  DirectoryReader& operator=(const DirectoryReader&) = delete;

  int fd() const { return fd_; }
  // The open directory for readdir; null when it cannot be read.
  DIR* dir() {
    if (dir_ == nullptr && fd_ >= 0) dir_ = ::fdopendir(fd_);
    return dir_;
  }

 private:
  int fd_;
  DIR* dir_ = nullptr;
};

std::uint64_t seconds_and_nanoseconds(const timespec& time) {
  return static_cast<std::uint64_t>(time.tv_sec) * 1'000'000'000u +
         static_cast<std::uint64_t>(time.tv_nsec);
}

}  // namespace

PosixHostTree::PosixHostTree(const std::string& rootPath)
    : rootFd_(::open(rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (char* absolute = ::realpath(rootPath.c_str(), nullptr)) {
    rootPath_ = absolute;
    std::free(absolute);
  } else {
    rootPath_ = rootPath;
  }
}

PosixHostTree::~PosixHostTree() {
  if (rootFd_ >= 0) ::close(rootFd_);
}

bool PosixHostTree::read_directory(const std::string& hostDirectory, bool withDetails,
                                   std::vector<HostEntry>& entries) {
  entries.clear();
  DirectoryReader reader(rootFd_, hostDirectory);
  DIR* dir = reader.dir();
  if (dir == nullptr) return false;
  // Room for all entries at once rather than growing by copies, which for a big folder would
  // hold two copies of most of the list at the moment of the last: on the file systems in use
  // an entry takes more than 16 bytes of its directory's size, and room never written to takes
  // no memory.
  struct stat directory {};
  if (::fstat(reader.fd(), &directory) == 0 && directory.st_size > 0) {
    entries.reserve(std::min<std::size_t>(static_cast<std::size_t>(directory.st_size) / 16,
                                          std::size_t{1} << 22));
  }
  while (const dirent* item = ::readdir(dir)) {
    // Dot-files (with "." and "..") are not part of the view at all: not listed, not opened.
    if (item->d_name[0] == '.') continue;
    // Filled in only where it is read (a link, or details), so a plain listing of a big folder
    // clears no status a name.
    struct stat status;
    const EntryKind kind =
        entry_kind(rootFd_, reader.fd(), hostDirectory, *item, withDetails, status);
    if (kind != EntryKind::regular && kind != EntryKind::directory) continue;
    HostEntry& entry = entries.emplace_back();
    entry.name.assign(item->d_name);
    entry.isDirectory = kind == EntryKind::directory;
    if (withDetails) {
      entry.size = static_cast<std::int64_t>(status.st_size);
      entry.modified = static_cast<std::int64_t>(status.st_mtime);
    }
  }
  return true;
}

bool PosixHostTree::fill_in_details(const std::string& hostDirectory,
                                    std::span<const std::string* const> names,
                                    std::span<FileDetails> details) {
  // The root's first request takes what the notes' thread looked at a moment ago for the
  // names it listed, and looks at the rest itself.
  std::vector<std::size_t> unlooked;
  if (std::optional<EarlyLooks> early =
          hostDirectory.empty() ? take_early_looks(rootPath_) : std::nullopt) {
    std::size_t next = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (const EarlyLook* look = early->find(*names[i], next)) {
        details[i] = {look->size, look->modified};
      } else {
        unlooked.push_back(i);
      }
    }
  } else {
    unlooked.resize(names.size());
    std::iota(unlooked.begin(), unlooked.end(), std::size_t{0});
  }
  const int dirFd =
      hostDirectory.empty() ? rootFd_ : open_host(hostDirectory, O_RDONLY | O_DIRECTORY);
  if (dirFd < 0) {
    for (FileDetails& detail : details) detail.size = -1;
    return false;
  }
  // Nothing may leave a share: on a thread of its own that would end the program.
  const auto look_at = [&](std::size_t first, std::size_t end) noexcept {
    for (std::size_t k = first; k < end; ++k) {
      const std::size_t i = unlooked[k];
      const std::string& name = *names[i];
      // One look at the name itself; only a link is followed, beneath the root as ever.
      struct stat status {};
      bool regular = ::fstatat(dirFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
      if (regular && S_ISLNK(status.st_mode)) {
        try {
          regular = kind_beneath(rootFd_, hostDirectory + name, &status) == EntryKind::regular;
        } catch (const std::bad_alloc&) {
          regular = false;
        }
      } else {
        regular = regular && S_ISREG(status.st_mode);
      }
      details[i].size = regular ? static_cast<std::int64_t>(status.st_size) : -1;
      details[i].modified = regular ? static_cast<std::int64_t>(status.st_mtime) : 0;
    }
  };
  share_looks(unlooked.size(), look_at);
  if (dirFd != rootFd_) ::close(dirFd);
  return true;
}

bool PosixHostTree::directory_stamp(const std::string& hostDirectory, DirectoryStamp& stamp) {
  struct stat status {};
  if (!directory_status(hostDirectory, status)) return false;
  stamp.parts = {static_cast<std::uint64_t>(status.st_dev),
                 static_cast<std::uint64_t>(status.st_ino),
                 seconds_and_nanoseconds(status.st_mtim),
                 seconds_and_nanoseconds(status.st_ctim),
                 0,
                 0};
  return true;
}

NameLookup PosixHostTree::look_up(const std::string& hostDirectory, const std::string& name) {
  NameLookup lookup;
  if (rootFd_ < 0 || name.empty() || name[0] == '.' || name.find('/') != std::string::npos) {
    return lookup;
  }
  const int dirFd =
      hostDirectory.empty() ? rootFd_ : open_host(hostDirectory, O_RDONLY | O_DIRECTORY);
  if (dirFd < 0) return lookup;
  struct stat status {};
  if (::fstatat(dirFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) lookup.outcome = NameLookup::Outcome::absent;
  } else {
    // The entry itself is what a twin in another case would be, a link as much as a file.
    lookup.identity = {static_cast<std::uint64_t>(status.st_dev),
                       static_cast<std::uint64_t>(status.st_ino)};
    EntryKind kind = S_ISREG(status.st_mode)   ? EntryKind::regular
                     : S_ISDIR(status.st_mode) ? EntryKind::directory
                                               : EntryKind::other;
    if (S_ISLNK(status.st_mode)) kind = kind_beneath(rootFd_, hostDirectory + name);
    const bool inView = kind == EntryKind::regular || kind == EntryKind::directory;
    lookup.outcome = inView ? NameLookup::Outcome::entry : NameLookup::Outcome::other;
    lookup.isDirectory = kind == EntryKind::directory;
  }
  if (dirFd != rootFd_) ::close(dirFd);
  return lookup;
}

std::size_t PosixHostTree::lookups_cheaper_than_a_read(const std::string& hostDirectory) {
  // Measured on ext4 with 3,400 maps: a directory entry takes about 28 bytes of the
  // directory's size and 0.35 us of a read, a lookup of a missing name 1 to 7 us.
  constexpr std::size_t directory_bytes_a_lookup = 240;
  constexpr std::size_t most_lookups = 512;
  struct stat status {};
  if (!directory_status(hostDirectory, status) || status.st_size <= 0) return 0;
  return std::min(static_cast<std::size_t>(status.st_size) / directory_bytes_a_lookup,
                  most_lookups);
}

bool PosixHostTree::directory_status(const std::string& hostDirectory, struct stat& status) {
  // The root is open already: asked about at every listing, it needs no opening of its own.
  if (hostDirectory.empty()) return rootFd_ >= 0 && ::fstat(rootFd_, &status) == 0;
  const DirectoryReader reader(rootFd_, hostDirectory);
  return reader.fd() >= 0 && ::fstat(reader.fd(), &status) == 0;
}

int PosixHostTree::open_host(const std::string& hostPath, int flags, mode_t mode) const {
  if (rootFd_ < 0) {
    errno = ENOENT;
    return -1;
  }
  return open_beneath(rootFd_, hostPath, flags, mode);
}

OpenOutcome PosixHostTree::open_for_reading(const std::string& hostPath) {
  OpenOutcome outcome;
  // Non-blocking only for the open itself, so that a FIFO in the folder cannot hang it.
  const int fd = open_host(hostPath, O_RDONLY | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    outcome.error = open_error(errno);
    return outcome;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    outcome.error = error::path_file_access_error;
    return outcome;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  outcome.file = std::make_unique<HostOpenFile>(fd);
  return outcome;
}

std::unique_ptr<HostTree> open_host_tree(const std::string& rootPath) {
  return std::make_unique<PosixHostTree>(rootPath);
}

}  // namespace mapbrowser

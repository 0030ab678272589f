// The DOS-style drive over the map folder: listing host directories under their 8.3 names,
// finding the host entry of a normalised path, and opening it for reading.
#include "host/posix/dos_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>

#include "console/error_codes.h"
#include "host/posix/beneath_root.h"
#include "host/common/dos_names.h"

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

// "C:\A\B.MAP" as its drive letter and components; false when it is not a path of that form.
bool split_path(std::string_view path, char& driveLetter,
                std::vector<std::string_view>& components) {
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return false;
  driveLetter = path[0];
  std::string_view rest = path.substr(3);
  while (!rest.empty()) {
    const std::size_t cut = rest.find('\\');
    const std::string_view component = rest.substr(0, cut);
    if (!component.empty()) components.push_back(component);
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return true;
}

// A directory entry's name is blank-padded to 8 + 3, so trailing blanks of the name and of the
// extension never tell two names apart: "AB      .   " is AB, "A.B  " is A.B.
std::string without_padding(std::string_view shortName) {
  const auto trim = [](std::string_view part) {
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    return part;
  };
  const std::size_t dot = shortName.find('.');
  std::string name(trim(shortName.substr(0, dot)));
  if (dot != std::string_view::npos) {
    const std::string_view extension = trim(shortName.substr(dot + 1));
    if (!extension.empty()) name.append(".").append(extension);
  }
  return name;
}

const DosEntry* find_entry(const std::vector<DosEntry>& entries, std::string_view shortName) {
  const std::string wanted = without_padding(shortName);
  for (const DosEntry& entry : entries) {
    if (equal_ignoring_case(entry.shortName, wanted)) return &entry;
  }
  return nullptr;
}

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

}  // namespace

DosFolder::DosFolder(const std::string& rootPath)
    : rootFd_(::open(rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (char* absolute = ::realpath(rootPath.c_str(), nullptr)) {
    rootPath_ = absolute;
    std::free(absolute);
  } else {
    rootPath_ = rootPath;
  }
}

DosFolder::~DosFolder() {
  if (rootFd_ >= 0) ::close(rootFd_);
}

bool DosFolder::current_directory(char driveLetter, std::string& directory) {
  if (driveLetter != drive || rootFd_ < 0) return false;
  directory = currentDirectory_;
  return true;
}

NormalisedName DosFolder::normalise(std::string_view name) {
  return normalise_file_name(name, drive, [this](char letter, std::string& directory) {
    return current_directory(letter, directory);
  });
}

int DosFolder::read_host_directory(int fd, const std::string& hostDirectory,
                                   std::vector<DosEntry>& entries, bool withDetails) {
  entries.clear();
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return error::path_not_found;
  }
  std::vector<std::string> hostNames;
  while (const dirent* item = ::readdir(dir)) {
    // Dot-files (with "." and "..") are not part of the view at all: not listed, not opened.
    if (item->d_name[0] == '.') continue;
    struct stat status {};
    const EntryKind kind =
        entry_kind(rootFd_, ::dirfd(dir), hostDirectory, *item, withDetails, status);
    if (kind != EntryKind::regular && kind != EntryKind::directory) continue;
    DosEntry entry;
    entry.hostName = item->d_name;
    entry.isDirectory = kind == EntryKind::directory;
    entry.size = static_cast<std::int64_t>(status.st_size);
    entry.modified = static_cast<std::int64_t>(status.st_mtime);
    hostNames.push_back(entry.hostName);
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);

  std::vector<std::string> shortNames = assign_short_names(hostNames);
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].shortName = std::move(shortNames[i]);
  std::sort(entries.begin(), entries.end(),
            [](const DosEntry& a, const DosEntry& b) { return a.shortName < b.shortName; });
  return 0;
}

namespace {

int open_host_directory(int rootFd, const std::string& hostDirectory) {
  if (rootFd < 0) return -1;
  return open_beneath(rootFd, hostDirectory, O_RDONLY | O_DIRECTORY);
}

bool same_times(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

DosFolder::KeptListing* DosFolder::kept_directory(const std::string& hostDirectory) {
  const int fd = open_host_directory(rootFd_, hostDirectory);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    ::close(fd);
    return nullptr;
  }
  const auto kept = listings_.find(hostDirectory);
  if (kept != listings_.end() && kept->second.status.st_ino == status.st_ino &&
      kept->second.status.st_dev == status.st_dev &&
      same_times(kept->second.status.st_mtim, status.st_mtim) &&
      same_times(kept->second.status.st_ctim, status.st_ctim)) {
    ::close(fd);
    return &kept->second;
  }
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return nullptr;
  }
  KeptListing fresh;
  fresh.status = status;
  while (const dirent* item = ::readdir(dir)) {
    // Dot-files (with "." and "..") are not part of the view at all: not listed, not opened.
    if (item->d_name[0] == '.') continue;
    struct stat entryStatus {};
    const EntryKind kind =
        entry_kind(rootFd_, ::dirfd(dir), hostDirectory, *item, false, entryStatus);
    if (kind != EntryKind::regular && kind != EntryKind::directory) continue;
    const bool isDirectory = kind == EntryKind::directory;
    fresh.hostNames.emplace_back(item->d_name);
    fresh.isDirectory.push_back(isDirectory);
  }
  ::closedir(dir);
  return &(listings_[hostDirectory] = std::move(fresh));
}

void DosFolder::assign_names(KeptListing& kept) {
  if (kept.namesAssigned) return;
  std::vector<std::string> shortNames = assign_short_names(kept.hostNames);
  kept.entries.resize(shortNames.size());
  for (std::size_t i = 0; i < shortNames.size(); ++i) {
    kept.entries[i].shortName = std::move(shortNames[i]);
    kept.entries[i].hostName = kept.hostNames[i];
    kept.entries[i].isDirectory = kept.isDirectory[i];
  }
  std::sort(kept.entries.begin(), kept.entries.end(),
            [](const DosEntry& a, const DosEntry& b) { return a.shortName < b.shortName; });
  kept.namesAssigned = true;
}

const std::vector<DosEntry>* DosFolder::listing(const std::string& hostDirectory) {
  KeptListing* kept = kept_directory(hostDirectory);
  if (kept == nullptr) return nullptr;
  assign_names(*kept);
  return &kept->entries;
}

bool DosFolder::stands_for_what_it_did(const DosLocation& location) {
  const KeptListing* current = kept_directory(location.hostDirectory);
  if (current == nullptr) return true;
  const auto [first, isFirst] = firstListings_.try_emplace(location.hostDirectory, *current);
  if (isFirst || first->second.hostNames == current->hostNames) return true;
  assign_names(first->second);
  const DosEntry* then = find_entry(first->second.entries, location.shortName);
  // A name that was not there at first is new: it stands for what it stands for now.
  return then == nullptr || then->hostName == location.entry.hostName;
}

int DosFolder::list_host_directory(const std::string& hostDirectory, std::vector<DosEntry>& entries,
                                   bool withDetails) {
  entries.clear();
  if (!withDetails) {
    const std::vector<DosEntry>* kept = listing(hostDirectory);
    if (kept == nullptr) return error::path_not_found;
    entries = *kept;
    return 0;
  }
  const int fd = open_host_directory(rootFd_, hostDirectory);
  if (fd < 0) return error::path_not_found;
  return read_host_directory(fd, hostDirectory, entries, true);
}

int DosFolder::descend(const std::vector<std::string_view>& components,
                       std::string& hostDirectory) {
  hostDirectory.clear();
  for (std::string_view component : components) {
    const std::vector<DosEntry>* entries = listing(hostDirectory);
    if (entries == nullptr) return error::path_not_found;
    const DosEntry* entry = find_entry(*entries, component);
    if (entry == nullptr || !entry->isDirectory) return error::path_not_found;
    hostDirectory += entry->hostName + "/";
  }
  return 0;
}

int DosFolder::list(std::string_view directoryPath, std::vector<DosEntry>& entries,
                    bool withDetails) {
  entries.clear();
  char driveLetter = 0;
  std::vector<std::string_view> components;
  if (!split_path(directoryPath, driveLetter, components)) return error::bad_file_name;
  if (driveLetter != drive) return error::device_unavailable;
  std::string hostDirectory;
  if (const int failure = descend(components, hostDirectory); failure != 0) return failure;
  return list_host_directory(hostDirectory, entries, withDetails);
}

DosLocation DosFolder::locate(std::string_view path) {
  DosLocation location;
  char driveLetter = 0;
  std::vector<std::string_view> components;
  if (!split_path(path, driveLetter, components) || components.empty()) {
    location.error = error::bad_file_name;
    return location;
  }
  if (driveLetter != drive) {
    location.error = error::device_unavailable;
    return location;
  }
  location.shortName = std::string(components.back());
  components.pop_back();
  if (const int failure = descend(components, location.hostDirectory); failure != 0) {
    location.error = failure;
    return location;
  }
  const std::string wanted = without_padding(location.shortName);
  // An alias always holds a "~": any other name can only be a host name's own, which one pass
  // over the directory finds without working out every alias.
  if (wanted.find('~') == std::string::npos) {
    location.error = find_plain_name(location.hostDirectory, wanted, location.entry);
    return location;
  }
  const std::vector<DosEntry>* entries = listing(location.hostDirectory);
  if (entries == nullptr) {
    location.error = error::path_not_found;
    return location;
  }
  if (const DosEntry* entry = find_entry(*entries, wanted)) {
    location.entry = *entry;
  } else {
    location.error = error::file_not_found;
  }
  return location;
}

int DosFolder::find_plain_name(const std::string& hostDirectory, const std::string& wanted,
                               DosEntry& found) {
  const KeptListing* kept = kept_directory(hostDirectory);
  if (kept == nullptr) return error::path_not_found;
  if (kept->namesAssigned) {
    const DosEntry* entry = find_entry(kept->entries, wanted);
    if (entry == nullptr) return error::file_not_found;
    found = *entry;
    return 0;
  }
  // Of host names that differ only in case, the first in byte order has the plain name.
  const std::string* best = nullptr;
  bool isDirectory = false;
  for (std::size_t i = 0; i < kept->hostNames.size(); ++i) {
    const std::string& name = kept->hostNames[i];
    if (!equal_ignoring_case(name, wanted) || !is_short_name(name)) continue;
    if (best == nullptr || name < *best) {
      best = &name;
      isDirectory = kept->isDirectory[i];
    }
  }
  if (best == nullptr) return error::file_not_found;
  found.hostName = *best;
  found.shortName = upper_ascii(*best);
  found.isDirectory = isDirectory;
  return 0;
}

int DosFolder::open_host(const std::string& hostPath, int flags, mode_t mode) const {
  if (rootFd_ < 0) {
    errno = ENOENT;
    return -1;
  }
  return open_beneath(rootFd_, hostPath, flags, mode);
}

OpenOutcome DosFolder::open_for_reading(std::string_view path) {
  OpenOutcome outcome;
  const DosLocation location = locate(path);
  if (location.error != 0) {
    outcome.error = location.error == error::bad_file_name ? error::file_not_found : location.error;
    return outcome;
  }
  if (!stands_for_what_it_did(location)) {
    outcome.error = error::file_not_found;
    return outcome;
  }
  if (location.entry.isDirectory) {
    outcome.error = error::path_file_access_error;
    return outcome;
  }
  // Non-blocking only for the open itself, so that a FIFO in the folder cannot hang it.
  const int fd = open_beneath(rootFd_, location.host_path(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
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

}  // namespace mapbrowser

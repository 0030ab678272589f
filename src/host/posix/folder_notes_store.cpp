// The folder's notes on Linux: in $XDG_STATE_HOME/mapbrowser (~/.local/state/mapbrowser), made
// 0700, read through a descriptor of that folder with no link followed and no wait on a FIFO
// (from the store's opening on, on a thread of its own), and replaced by a new file of a name no
// other writer uses, flushed and renamed over it.
#include "host/common/folder_notes_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "host/common/notes_file_name.h"
#include "host/posix/early_looks.h"
#include "system/folder_notes_format.h"

namespace mapbrowser {
namespace {

// A new file left by a run that was killed while it wrote is taken away after a day: by then
// no writer of it can still be at work.
constexpr std::time_t leftover_age = 24 * 60 * 60;

// Every new file of the process gets a number of its own, whichever store writes it.
std::atomic<unsigned> new_file_count{0};

// The state folder's path; none where there is none to be had.
std::optional<std::string> state_folder(const Environment& environment) {
  // A relative XDG_STATE_HOME is not one: the base directory rules say to pass it over.
  const std::optional<std::string> stateHome = environment.entry("XDG_STATE_HOME");
  if (stateHome && stateHome->starts_with('/')) return *stateHome + "/mapbrowser";
  const std::optional<std::string> home = environment.entry("HOME");
  if (home && home->starts_with('/')) return *home + "/.local/state/mapbrowser";
  return std::nullopt;
}

// The folder and any missing above it, each made 0700; a descriptor of it, or -1.
int open_made_folder(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    if (slash == std::string::npos) break;
  }
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

std::string canonical_path(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string canonical(resolved);
  std::free(resolved);
  return canonical;
}

bool write_all(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// At most `limit` + 1 bytes of the file, so that a larger one is known without reading it all,
// read in place into room for the `expected` bytes and one more; none when a read fails.
std::optional<std::string> read_bounded(int descriptor, std::size_t expected, std::size_t limit) {
  std::string bytes(std::min(expected, limit) + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > limit) break;
      bytes.resize(std::min(bytes.size() * 2, limit + 1));
    }
    const ssize_t got = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

class PosixFolderNotes final : public FolderNotes {
 public:
  PosixFolderNotes(std::string folderPath, std::optional<std::string> stateFolder)
      : folder_(canonical_path(folderPath)),
        fileName_(notes_file_name(folder_)),
        stateFolder_(std::move(stateFolder)) {
    // The file is read and parsed while the run starts (the terminal, the folder's listing),
    // on a thread that takes no signal: the handlers' work is the main thread's.
    sigset_t all;
    sigset_t before;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
      reading_ = std::thread([this] {
        try {
          readOutcome_ = read_file(readNotes_);
          if (readOutcome_ == ReadOutcome::read) look_at_noted_maps(readNotes_);
        } catch (const std::bad_alloc&) {
          readNotes_ = {};
          readOutcome_ = give_up();
        }
      });
    } catch (const std::system_error&) {
      // No thread to be had: read() reads the file itself.
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  ~PosixFolderNotes() override {
    finish_reading();
    if (stateDescriptor_ >= 0) ::close(stateDescriptor_);
  }
  PosixFolderNotes(const PosixFolderNotes&) = delete;
  PosixFolderNotes& operator=(const PosixFolderNotes&) = delete;

  ReadOutcome read(FolderNotesData& notes) override {
    if (!finish_reading()) return read_file(notes);
    if (readOutcome_ == ReadOutcome::read) notes = std::move(readNotes_);
    return readOutcome_;
  }

  bool write(const FolderNotesData& notes) override {
    finish_reading();
    if (!open_state_folder()) return false;
    const std::optional<std::string> text = format_notes_file({folder_, notes});
    if (!text) return false;
    std::string newName;
    int descriptor = -1;
    // Another browser's new file may have this name only when it has another process's number.
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
      newName = fileName_ + std::string(new_notes_infix) + std::to_string(::getpid()) + "-" +
                std::to_string(new_file_count++);
      descriptor = ::openat(stateDescriptor_, newName.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
      if (descriptor < 0 && errno != EEXIST) return false;
    }
    if (descriptor < 0) return false;
    const bool written = write_all(descriptor, *text) && ::fsync(descriptor) == 0;
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed ||
        ::renameat(stateDescriptor_, newName.c_str(), stateDescriptor_, fileName_.c_str()) != 0) {
      ::unlinkat(stateDescriptor_, newName.c_str(), 0);
      return false;
    }
    // The rename itself is kept only once the folder is flushed.
    ::fsync(stateDescriptor_);
    return true;
  }

 private:
  // Whether the thread read the file; once it has, its notes wait in readNotes_.
  bool finish_reading() {
    if (reading_.joinable()) {
      reading_.join();
      readDone_ = true;
    }
    return readDone_;
  }

  ReadOutcome read_file(FolderNotesData& notes) {
    if (!open_state_folder()) return ReadOutcome::unavailable;
    remove_leftovers();
    const int descriptor = ::openat(stateDescriptor_, fileName_.c_str(),
                                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
      if (errno == ENOENT) return ReadOutcome::none;
      // A link, or a file this user may not read; anything else (no descriptors left) is no
      // fault of the file's.
      if (errno == ELOOP || errno == EACCES || errno == ENXIO || errno == EISDIR) {
        return set_aside();
      }
      return give_up();
    }
    struct stat status {};
    std::optional<std::string> text;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::size_t>(status.st_size) <= notes_size_limit) {
      text = read_bounded(descriptor, static_cast<std::size_t>(status.st_size), notes_size_limit);
    }
    ::close(descriptor);
    std::optional<NotesFile> file = text ? parse_notes_file(*text) : std::optional<NotesFile>();
    text.reset();
    // A file of another folder's (a copy, or the one hash in billions that two paths share).
    if (!file || file->folder != folder_) return set_aside();
    notes = std::move(file->notes);
    return ReadOutcome::read;
  }

  // The orders by size and time need a look at each map, which no listing of the folder holds
  // on Linux: the noted maps are looked at here, while the main thread lists the folder, and
  // the folder's host tree takes the looks for the names it lists. Bounded as the listing's own
  // looks are: one fstatat a noted name, with no link followed and nothing read.
  void look_at_noted_maps(const FolderNotesData& notes) const {
    if (notes.order != MapOrder::newest_first && notes.order != MapOrder::largest_first) return;
    const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    try {
      EarlyLooks looks = look_early(folder, notes.maps);
      offer_early_looks(folder_, std::move(looks), std::chrono::steady_clock::now());
    } catch (const std::bad_alloc&) {
      // The listing looks at every map itself.
    }
    ::close(folder);
  }

  bool open_state_folder() {
    if (stateDescriptor_ >= 0) return true;
    if (!stateFolder_) return false;
    stateDescriptor_ = open_made_folder(*stateFolder_);
    if (stateDescriptor_ < 0) stateFolder_.reset();
    return stateDescriptor_ >= 0;
  }

  // Nothing is kept for this run: the file stays as it is, never written over.
  ReadOutcome give_up() {
    ::close(stateDescriptor_);
    stateDescriptor_ = -1;
    stateFolder_.reset();
    return ReadOutcome::unavailable;
  }

  // The file renamed to a name beside it that no earlier file set aside has; when it cannot be
  // moved, it is left alone and nothing is kept.
  ReadOutcome set_aside() {
    char when[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &utc);
    const std::string base = fileName_ + std::string(set_aside_infix) + when;
    for (int count = 1; count < 1000; ++count) {
      const std::string name = count == 1 ? base : base + "-" + std::to_string(count);
      if (::renameat2(stateDescriptor_, fileName_.c_str(), stateDescriptor_, name.c_str(),
                      RENAME_NOREPLACE) == 0) {
        return ReadOutcome::set_aside;
      }
      if (errno == EINVAL || errno == ENOSYS) {
        // A file system that cannot refuse to replace: the name is looked at first.
        struct stat status {};
        if (::fstatat(stateDescriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (errno == ENOENT &&
            ::renameat(stateDescriptor_, fileName_.c_str(), stateDescriptor_, name.c_str()) == 0) {
          return ReadOutcome::set_aside;
        }
      }
      if (errno != EEXIST) break;
    }
    return give_up();
  }

  // New files of this notes file that a killed run left, a day old or more.
  void remove_leftovers() {
    const int copy = ::dup(stateDescriptor_);
    if (copy < 0) return;
    DIR* folder = ::fdopendir(copy);
    if (folder == nullptr) {
      ::close(copy);
      return;
    }
    const std::string prefix = fileName_ + std::string(new_notes_infix);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
      const std::string_view name = entry->d_name;
      struct stat status {};
      if (name.starts_with(prefix) &&
          ::fstatat(stateDescriptor_, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISREG(status.st_mode) && now - status.st_mtime >= leftover_age) {
        ::unlinkat(stateDescriptor_, entry->d_name, 0);
      }
    }
    ::closedir(folder);
  }

  const std::string folder_;
  const std::string fileName_;
  std::optional<std::string> stateFolder_;
  int stateDescriptor_ = -1;
  std::thread reading_;
  bool readDone_ = false;
  FolderNotesData readNotes_;
  ReadOutcome readOutcome_ = ReadOutcome::none;
};

}  // namespace

std::unique_ptr<FolderNotes> open_folder_notes(const std::string& folderPath,
                                               const Environment& environment) {
  return std::make_unique<PosixFolderNotes>(folderPath, state_folder(environment));
}

}  // namespace mapbrowser

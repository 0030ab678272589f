// What the DOS view of the map folder needs of the host's file system, so that one view (its
// 8.3 names, aliases and lookups) serves every platform. Paths are relative to the folder's
// root and separated by "/": "" is the root, "sub/dir/" a directory, "sub/E1L1.MAP" a file.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "system/folder_view.h"

namespace mapbrowser {

// An entry of a host directory that is part of the view: a plain file or a directory.
struct HostEntry {
  std::string name;  // UTF-8 on Windows; the bytes as they are on Linux
  bool isDirectory = false;
  std::int64_t size = 0;      // filled in when details are asked for
  std::int64_t modified = 0;  // seconds since 1970, likewise
};

// How a change to the folder went.
enum class FolderChange {
  done,
  name_taken,  // the new name is another entry's
  refused,     // anything else: no access, a directory that cannot be opened, a full disk
};

// What tells that a directory has changed since it was read: the same stamp, the same entries.
struct DirectoryStamp {
  std::array<std::uint64_t, 6> parts{};
  bool operator==(const DirectoryStamp&) const = default;
};

// One name of a directory looked up by itself, without reading the directory.
struct NameLookup {
  enum class Outcome {
    unknown,  // the host cannot tell: only a read of the directory can
    absent,   // no entry has exactly this name
    other,    // an entry of this name that is no part of the view (a FIFO, a dangling link)
    entry,    // an entry of the view
  };
  Outcome outcome = Outcome::unknown;
  bool isDirectory = false;
  std::array<std::uint64_t, 2> identity{};  // the entry's device and file number, when there
};

class HostTree {
 public:
  virtual ~HostTree() = default;

  // The entries of a directory that belong to the view: plain files and directories (a link
  // only where the host can promise that it stays inside the folder), no name that starts with
  // a dot. False when the directory cannot be read.
  virtual bool read_directory(const std::string& hostDirectory, bool withDetails,
                              std::vector<HostEntry>& entries) = 0;
  // The size and modification time of the entries of a directory of these names, one for one,
  // looked up by name where a read of the directory left them out, never by reading the
  // directory again. An entry that can no longer be looked at gets a size of -1. False when the
  // directory cannot be reached.
  struct FileDetails {
    std::int64_t size = -1;
    std::int64_t modified = 0;  // seconds since 1970
  };
  virtual bool fill_in_details(const std::string& hostDirectory,
                               std::span<const std::string* const> names,
                               std::span<FileDetails> details) {
    static_cast<void>(hostDirectory);
    static_cast<void>(names);
    for (FileDetails& detail : details) detail.size = -1;
    return false;
  }
  // Whether every read of a directory fills the details in, asked for or not.
  virtual bool reads_give_details() const { return false; }
  // False when the directory cannot be read.
  virtual bool directory_stamp(const std::string& hostDirectory, DirectoryStamp& stamp) = 0;

  // Opens a plain file of the folder for reading; never a directory, a device or a file
  // reached through a link that leads out of the folder.
  virtual OpenOutcome open_for_reading(const std::string& hostPath) = 0;

  // The changes that mapshell makes. Each names the entry within its directory opened so that
  // no link on the way leads out of the folder. A host that has none of them refuses them.
  //
  // A new plain file for writing; whatever holds the name outside the view (a dangling link, a
  // FIFO) is neither replaced nor written through. The stream, or -1.
  virtual int create_file(const std::string& /*hostPath*/) { return -1; }
  // An existing plain file opened for a redirection: read, written from its start (cut to
  // nothing) or appended to; none is written through a link, and a name that has turned into a
  // FIFO or a device is refused. A file that shares its contents with other names (a hard link)
  // is never written into: written from its start, its name gets a new file of its own; appended
  // to, it is refused. The stream, or -1.
  virtual int open_existing_file(const std::string& /*hostPath*/, bool /*forOutput*/,
                                 bool /*append*/) {
    return -1;
  }
  virtual FolderChange remove_file(const std::string& /*hostDirectory*/,
                                   const std::string& /*name*/) {
    return FolderChange::refused;
  }
  // Within the directory, and never over an existing entry.
  virtual FolderChange rename_entry(const std::string& /*hostDirectory*/,
                                    const std::string& /*oldName*/, const std::string& /*newName*/,
                                    bool /*isDirectory*/) {
    return FolderChange::refused;
  }
  // The entry of exactly this name in a directory, asked of the host alone. The name holds
  // no "/" and does not start with a dot.
  virtual NameLookup look_up(const std::string& /*hostDirectory*/, const std::string& /*name*/) {
    return {};
  }
  // How many names of a directory may be looked up one by one before a read of the whole
  // directory would have been cheaper; 0 where lookups are never the cheaper way.
  virtual std::size_t lookups_cheaper_than_a_read(const std::string& /*hostDirectory*/) {
    return 0;
  }

  // A program that may be started: a plain file that may be run, or for a batch file a plain
  // file alone.
  virtual bool is_program_file(const std::string& /*hostPath*/, bool /*isBatch*/) { return false; }

  // The root as an absolute host path, for starting programs in it.
  virtual const std::string& root_path() const = 0;
  // A path of the folder as an absolute host path, in the host's own spelling.
  virtual std::string absolute_path(const std::string& hostPath) const {
    return root_path() + "/" + hostPath;
  }
  // Whether the root could be opened at all: when not, every name is in a missing directory.
  virtual bool root_exists() const = 0;
};

// The host tree of this platform's folder at `rootPath` (absolute, or relative to the current
// directory); each system back end defines it in its host_tree.cpp.
std::unique_ptr<HostTree> open_host_tree(const std::string& rootPath);

}  // namespace mapbrowser

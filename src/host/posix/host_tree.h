// The map folder's host tree on Linux (what open_host_tree makes): directories read with
// readdir, and every path opened beneath the folder's root, so that no link leads out of it.
// Declared here for its changes (folder_changes.cpp) and for the tests' trees built on it.
#pragma once

#include <sys/stat.h>

#include <string>

#include "host/common/host_tree.h"

namespace mapbrowser {

class PosixHostTree : public HostTree {
 public:
  explicit PosixHostTree(const std::string& rootPath);
  ~PosixHostTree() override;
  PosixHostTree(const PosixHostTree&) = delete;
  PosixHostTree& operator=(const PosixHostTree&) = delete;

  bool read_directory(const std::string& hostDirectory, bool withDetails,
                      std::vector<HostEntry>& entries) override;
  bool fill_in_details(const std::string& hostDirectory, std::span<const std::string* const> names,
                       std::span<FileDetails> details) override;
  bool directory_stamp(const std::string& hostDirectory, DirectoryStamp& stamp) override;
  OpenOutcome open_for_reading(const std::string& hostPath) override;
  int create_file(const std::string& hostPath) override;
  int open_existing_file(const std::string& hostPath, bool forOutput, bool append) override;
  FolderChange remove_file(const std::string& hostDirectory, const std::string& name) override;
  FolderChange rename_entry(const std::string& hostDirectory, const std::string& oldName,
                            const std::string& newName, bool isDirectory) override;
  NameLookup look_up(const std::string& hostDirectory, const std::string& name) override;
  std::size_t lookups_cheaper_than_a_read(const std::string& hostDirectory) override;
  bool is_program_file(const std::string& hostPath, bool isBatch) override;
  const std::string& root_path() const override { return rootPath_; }
  bool root_exists() const override { return rootFd_ >= 0; }

  // Opens a path relative to the root with open(2)'s flags, resolved beneath the root: a link
  // that leads out of the folder is refused (EXDEV) as well as ".." and absolute paths.
  int open_host(const std::string& hostPath, int flags, mode_t mode = 0) const;

 private:
  // The file of a redirection that other names share, replaced by a new one of its own under
  // the same name, so that what those names lead to keeps its contents. The stream, or -1.
  int replace_by_new_file(const std::string& hostPath, const struct stat& old);
  // The status of a directory of the folder; false when it cannot be opened.
  bool directory_status(const std::string& hostDirectory, struct stat& status);

  int rootFd_ = -1;
  std::string rootPath_;
};

}  // namespace mapbrowser

// The map folder's host tree on the Win32 file API: wide names (UTF-8 to the view), long paths
// (\\?\), and no link, junction or device in the view, so that nothing outside the folder can
// be reached through it.
#pragma once

#include <windows.h>

#include <string>

#include "host/common/host_tree.h"

namespace mapbrowser {

class WindowsFolderTree : public HostTree {
 public:
  // `rootPath` is UTF-8, absolute or relative to the current directory.
  explicit WindowsFolderTree(const std::string& rootPath);

  bool read_directory(const std::string& hostDirectory, bool withDetails,
                      std::vector<HostEntry>& entries) override;
  bool directory_stamp(const std::string& hostDirectory, DirectoryStamp& stamp) override;
  OpenOutcome open_for_reading(const std::string& hostPath) override;
  int create_file(const std::string& hostPath) override;
  int open_existing_file(const std::string& hostPath, bool forOutput, bool append) override;
  FolderChange remove_file(const std::string& hostDirectory, const std::string& name) override;
  FolderChange rename_entry(const std::string& hostDirectory, const std::string& oldName,
                            const std::string& newName, bool isDirectory) override;
  // One name, by a search for it alone. The file system folds case, and also answers to its own
  // short names: an entry found under another spelling is one that only a read can tell.
  NameLookup look_up(const std::string& hostDirectory, const std::string& name) override;
  bool is_program_file(const std::string& hostPath, bool isBatch) override;
  const std::string& root_path() const override { return rootPath_; }
  std::string absolute_path(const std::string& hostPath) const override;
  bool root_exists() const override { return rootExists_; }

  // The wide path of a host path of the folder, in the long form that the file API takes as it
  // is: "\\?\C:\maps\sub\E1L1.MAP".
  std::wstring wide_path(const std::string& hostPath) const;

 private:
  std::wstring wideRoot_;  // "\\?\C:\maps" or "\\?\UNC\server\share\maps", no "\" at the end
  std::string rootPath_;   // "C:\maps", UTF-8
  bool rootExists_ = false;
};

// The error number of a refused open, from GetLastError().
int open_error_code(DWORD error);

}  // namespace mapbrowser

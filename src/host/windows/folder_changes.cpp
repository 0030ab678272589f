// The changes that mapshell makes to the folder on Windows: new files, redirections into
// existing ones, removals and renames. Like the listing, they never go through a link.
#include <fcntl.h>
#include <windows.h>

#include "host/windows/folder_tree.h"
#include "host/windows/handle_streams.h"
#include "host/windows/scoped_handle.h"
#include "host/windows/wide_names.h"

namespace mapbrowser {
namespace {

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A plain file on a disk: no directory, no device, no link.
bool is_plain_file(HANDLE file) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  return ::GetFileType(file) == FILE_TYPE_DISK &&
         ::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag) &&
         (tag.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

bool already_there(DWORD error) {
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

}  // namespace

int WindowsFolderTree::create_file(const std::string& hostPath) {
  if (!rootExists_) return -1;
  // CREATE_NEW: nothing that already holds the name is replaced or written through.
  return stream_over_handle(::CreateFileW(wide_path(hostPath).c_str(), GENERIC_WRITE, share_all,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr),
                            _O_WRONLY);
}

int WindowsFolderTree::open_existing_file(const std::string& hostPath, bool forOutput,
                                          bool append) {
  if (!rootExists_) return -1;
  FileHandle file(::CreateFileW(wide_path(hostPath).c_str(),
                                forOutput ? GENERIC_WRITE : GENERIC_READ, share_all, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.valid() || !is_plain_file(file.get())) return -1;
  if (forOutput && !append && !::SetEndOfFile(file.get())) return -1;
  const int flags = forOutput ? (_O_WRONLY | (append ? _O_APPEND : 0)) : _O_RDONLY;
  return stream_over_handle(file.release(), flags);
}

FolderChange WindowsFolderTree::remove_file(const std::string& hostDirectory,
                                            const std::string& name) {
  if (!rootExists_) return FolderChange::refused;
  return ::DeleteFileW(wide_path(hostDirectory + name).c_str()) ? FolderChange::done
                                                                : FolderChange::refused;
}

FolderChange WindowsFolderTree::rename_entry(const std::string& hostDirectory,
                                             const std::string& oldName, const std::string& newName,
                                             bool /*isDirectory*/) {
  if (!rootExists_) return FolderChange::refused;
  // Without MOVEFILE_REPLACE_EXISTING an existing entry of the new name is never replaced; a
  // name that differs only in case is the same entry, which then takes the new spelling.
  if (::MoveFileExW(wide_path(hostDirectory + oldName).c_str(),
                    wide_path(hostDirectory + newName).c_str(), 0)) {
    return FolderChange::done;
  }
  return already_there(::GetLastError()) ? FolderChange::name_taken : FolderChange::refused;
}

bool WindowsFolderTree::is_program_file(const std::string& hostPath, bool /*isBatch*/) {
  // Windows has no mark that makes a file a program: its extension does (program_search).
  const DWORD attributes = ::GetFileAttributesW(wide_path(hostPath).c_str());
  return rootExists_ && attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

std::string WindowsFolderTree::absolute_path(const std::string& hostPath) const {
  std::string path = rootPath_;
  if (path.back() != '\\') path += '\\';
  for (char c : hostPath) path += c == '/' ? '\\' : c;
  return path;
}

}  // namespace mapbrowser

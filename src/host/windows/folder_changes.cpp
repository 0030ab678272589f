/*
 * Creates, opens, removes and renames files by wide path, and tells which may be started. Opening
 * an existing file checks the handle rather than the path, so the file checked is the file used.
 * Both openers end in stream_over_handle, which takes over the handle.
 */
#include "host/windows/folder_changes.h"

#include <fcntl.h>
#include <windows.h>

#include "host/windows/handle_streams.h"
#include "host/windows/scoped_handle.h"

namespace mapbrowser {
namespace {

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A plain file on a disk: no directory, no device, no link.
bool is_plain_file(HANDLE file) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  // The tag query reports the attributes of what the handle has open, so a link opened as itself
  // shows its reparse flag here.
  return ::GetFileType(file) == FILE_TYPE_DISK &&
         ::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag) &&
         (tag.FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

bool already_there(DWORD error) {
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

}  // namespace

int create_new_file(const std::wstring& path) {
  // CREATE_NEW: nothing that already holds the name is replaced or written through.
  return stream_over_handle(::CreateFileW(path.c_str(), GENERIC_WRITE, share_all, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr),
                            _O_WRONLY);
}

int open_existing_plain_file(const std::wstring& path, bool forOutput, bool append) {
  // The reparse flag opens a link itself instead of its target, which lets the check below refuse
  // it.
  FileHandle file(::CreateFileW(path.c_str(), forOutput ? GENERIC_WRITE : GENERIC_READ, share_all,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.valid() || !is_plain_file(file.get())) return -1;
  // A new handle's pointer stands at 0, so this cuts the file to nothing; coming after the check,
  // it never cuts a link's target.
  if (forOutput && !append && !::SetEndOfFile(file.get())) return -1;
  const int flags = forOutput ? (_O_WRONLY | (append ? _O_APPEND : 0)) : _O_RDONLY;
  return stream_over_handle(file.release(), flags);
}

FolderChange remove_plain_file(const std::wstring& path) {
  return ::DeleteFileW(path.c_str()) ? FolderChange::done : FolderChange::refused;
}

FolderChange rename_without_replacing(const std::wstring& from, const std::wstring& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing entry of the new name is never replaced.
  if (::MoveFileExW(from.c_str(), to.c_str(), 0)) {
    return FolderChange::done;
  }
  // The error is read straight after the failed move, before another call can change it.
  return already_there(::GetLastError()) ? FolderChange::name_taken : FolderChange::refused;
}

bool is_startable_file(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  // A failed query returns all bits set, which is no set of attributes.
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

}  // namespace mapbrowser

#include "host/windows/folder_changes.h"

#include <fcntl.h>
#include <windows.h>

#include "host/windows/handle_streams.h"
#include "host/windows/scoped_handle.h"
#include "host/windows/wine_paths.h"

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

// A file that has other names too (a hard link), which would get what is written as well.
// Where the file system cannot tell, the file is taken to have its one name, as before it did.
bool has_other_names(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION information{};
  return ::GetFileInformationByHandle(file, &information) && information.nNumberOfLinks > 1;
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
  FileHandle file(::CreateFileW(path.c_str(), forOutput ? GENERIC_WRITE : GENERIC_READ, share_all,
                                nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.valid() || !is_plain_file(file.get())) return -1;
  if (forOutput && has_other_names(file.get())) {
    // Written from its start, the name gets a new file of its own in its place; the file that
    // the other names lead to keeps its contents. Appended to, it is refused.
    file.reset();
    if (append || !::DeleteFileW(path.c_str())) return -1;
    return create_new_file(path);
  }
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
  if (!already_there(::GetLastError())) return FolderChange::refused;
  // A case twin of the new name may be what holds it: in a folder that tells case apart the
  // name is free. On Windows such a folder answers the call above exactly; wine needs its own
  // path, on which an entry of exactly the new name still refuses the rename.
  const std::wstring exact = exact_path_under_wine(to);
  if (!exact.empty() && ::MoveFileExW(from.c_str(), exact.c_str(), 0)) return FolderChange::done;
  return FolderChange::name_taken;
}

bool is_startable_file(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  // A failed query returns all bits set, which is no set of attributes.
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

}  // namespace mapbrowser

// Reading the map folder with FindFirstFileExW and opening its files with CreateFileW. Links
// (symbolic links and junctions) are left out of the view altogether: Windows offers no open
// that stays beneath a directory, and a link may lead anywhere.
#include "host/common/host_tree.h"

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "console/ascii_case.h"
#include "console/error_codes.h"
#include "host/windows/folder_changes.h"
#include "host/windows/scoped_handle.h"
#include "host/windows/wide_names.h"
#include "host/windows/win32_names.h"

namespace mapbrowser {
namespace {

struct SystemErrorCode {
  DWORD systemError;
  int code;
};

// What the system's refusals to open a file mean to the file services; anything else is a
// missing file (53), as DOS reports it.
constexpr std::array<SystemErrorCode, 14> open_refusals{{
    {ERROR_FILE_NOT_FOUND, error::file_not_found},
    {ERROR_PATH_NOT_FOUND, error::path_not_found},
    {ERROR_DIRECTORY, error::path_not_found},
    {ERROR_ACCESS_DENIED, error::path_file_access_error},
    {ERROR_SHARING_VIOLATION, error::permission_denied},
    {ERROR_LOCK_VIOLATION, error::permission_denied},
    {ERROR_WRITE_PROTECT, error::permission_denied},
    {ERROR_BAD_UNIT, error::device_unavailable},
    {ERROR_INVALID_DRIVE, error::device_unavailable},
    {ERROR_BAD_NETPATH, error::device_unavailable},
    {ERROR_NOT_READY, error::disk_not_ready},
    {ERROR_UNRECOGNIZED_MEDIA, error::disk_media_error},
    {ERROR_CRC, error::device_io_error},
    {ERROR_GEN_FAILURE, error::device_io_error},
}};

int read_error_code(DWORD error) {
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION) {
    return error::permission_denied;
  }
  if (error == ERROR_CRC || error == ERROR_GEN_FAILURE) return error::device_io_error;
  return error::path_file_access_error;
}

// A link or a junction: the view never goes through one.
bool is_link(DWORD attributes, DWORD reparseTag) {
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

std::int64_t unix_seconds(const FILETIME& time) {
  // FILETIME counts 100 ns from 1601; the Unix epoch is 11,644,473,600 s later.
  const std::int64_t ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return ticks / 10'000'000 - 11'644'473'600;
}

std::uint64_t joined(DWORD high, DWORD low) {
  return (static_cast<std::uint64_t>(high) << 32) | low;
}

class WindowsOpenFile : public OpenFile {
 public:
  explicit WindowsOpenFile(HANDLE handle) : handle_(handle) {}

  long read(char* buffer, std::size_t size, int& error) override {
    DWORD got = 0;
    const DWORD wanted = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
    if (::ReadFile(handle_.get(), buffer, wanted, &got, nullptr)) return static_cast<long>(got);
    error = read_error_code(::GetLastError());
    return -1;
  }

  long read_at(std::int64_t offset, char* buffer, std::size_t size, int& error) override {
    // A read at an offset moves the pointer of a handle opened for plain reads: it is put
    // back, so that read goes on where it was.
    LARGE_INTEGER here{};
    LARGE_INTEGER none{};
    if (!::SetFilePointerEx(handle_.get(), none, &here, FILE_CURRENT)) {
      error = read_error_code(::GetLastError());
      return -1;
    }
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD got = 0;
    const DWORD wanted = size > MAXDWORD ? MAXDWORD : static_cast<DWORD>(size);
    const bool done = ::ReadFile(handle_.get(), buffer, wanted, &got, &at);
    const DWORD failure = done ? ERROR_SUCCESS : ::GetLastError();
    ::SetFilePointerEx(handle_.get(), here, nullptr, FILE_BEGIN);
    if (done) return static_cast<long>(got);
    if (failure == ERROR_HANDLE_EOF) return 0;  // from the end of the file on
    error = read_error_code(failure);
    return -1;
  }

  std::int64_t length() override {
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(handle_.get(), &size) ? size.QuadPart : 0;
  }

  int close() override { return handle_.reset() ? 0 : read_error_code(::GetLastError()); }

 private:
  FileHandle handle_;
};

// The long form of an absolute path: "C:\x" as "\\?\C:\x", "\\server\share" as
// "\\?\UNC\server\share"; one that has it already stays as it is.
std::wstring long_form(const std::wstring& absolute) {
  if (absolute.starts_with(L"\\\\?\\")) return absolute;
  if (absolute.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + absolute.substr(2);
  return L"\\\\?\\" + absolute;
}

std::wstring full_path(const std::wstring& path) {
  const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  full.resize(length);
  while (full.size() > 3 && full.back() == L'\\') full.pop_back();
  return full;
}

// Windows takes these names, with any extension, for devices of its own in every directory,
// also where DOS had none (COM5 to COM9, LPT4 to LPT9). The long form of a path would make a
// file of such a name, which every other program would then open as the device: the view makes
// none. The interpreter keeps DOS's own devices from ever reaching the folder.
bool is_system_device_name(std::string_view hostPath) {
  const std::string_view name = hostPath.substr(hostPath.rfind('/') + 1);
  const std::string base = upper_ascii(name.substr(0, name.find('.')));
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL" || base == "CONIN$" ||
      base == "CONOUT$") {
    return true;
  }
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '0' && base[3] <= '9';
}

// The error number of a refused open, from GetLastError().
int open_error_code(DWORD error) {
  for (const SystemErrorCode& entry : open_refusals) {
    if (entry.systemError == error) return entry.code;
  }
  return error::file_not_found;
}

// The map folder's host tree on the Win32 file API: wide names (UTF-8 to the view), long paths
// (\\?\), and no link, junction or device in the view, so that nothing outside the folder can
// be reached through it.
class WindowsHostTree : public HostTree {
 public:
  // `rootPath` is UTF-8, absolute or relative to the current directory.
  explicit WindowsHostTree(const std::string& rootPath);

  bool read_directory(const std::string& hostDirectory, bool withDetails,
                      std::vector<HostEntry>& entries) override;
  // The search that reads a directory finds every entry's size and write time with it.
  bool reads_give_details() const override { return true; }
  bool directory_stamp(const std::string& hostDirectory, DirectoryStamp& stamp) override;
  OpenOutcome open_for_reading(const std::string& hostPath) override;
  int create_file(const std::string& hostPath) override {
    return rootExists_ && !is_system_device_name(hostPath) ? create_new_file(wide_path(hostPath))
                                                           : -1;
  }
  int open_existing_file(const std::string& hostPath, bool forOutput, bool append) override {
    return rootExists_ ? open_existing_plain_file(wide_path(hostPath), forOutput, append) : -1;
  }
  FolderChange remove_file(const std::string& hostDirectory, const std::string& name) override {
    return rootExists_ ? remove_plain_file(wide_path(hostDirectory + name)) : FolderChange::refused;
  }
  FolderChange rename_entry(const std::string& hostDirectory, const std::string& oldName,
                            const std::string& newName, bool /*isDirectory*/) override {
    if (is_system_device_name(newName)) return FolderChange::name_taken;
    return rootExists_ ? rename_without_replacing(wide_path(hostDirectory + oldName),
                                                  wide_path(hostDirectory + newName))
                       : FolderChange::refused;
  }
  // One name, by a search for it alone. The file system folds case, and also answers to its own
  // short names: an entry found under another spelling is one that only a read can tell.
  NameLookup look_up(const std::string& hostDirectory, const std::string& name) override;
  bool is_program_file(const std::string& hostPath, bool /*isBatch*/) override {
    return rootExists_ && is_startable_file(wide_path(hostPath));
  }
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

}  // namespace

WindowsHostTree::WindowsHostTree(const std::string& rootPath) {
  const std::wstring full = full_path(widen(rootPath.empty() ? "." : rootPath));
  rootPath_ = narrow(full);
  wideRoot_ = long_form(full);
  if (wideRoot_.back() == L'\\') wideRoot_.pop_back();  // "\\?\C:\" as "\\?\C:"
  const DWORD attributes = ::GetFileAttributesW((wideRoot_ + L"\\").c_str());
  rootExists_ = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring WindowsHostTree::wide_path(const std::string& hostPath) const {
  std::wstring path = wideRoot_ + L"\\" + widen(hostPath);
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

bool WindowsHostTree::read_directory(const std::string& hostDirectory, bool /*withDetails*/,
                                     std::vector<HostEntry>& entries) {
  entries.clear();
  if (!rootExists_) return false;
  // The details come with every entry that the search finds, so they are always filled in.
  WIN32_FIND_DATAW found{};
  const FindHandle search(::FindFirstFileExW((wide_path(hostDirectory) + L"*").c_str(),
                                             FindExInfoBasic, &found, FindExSearchNameMatch,
                                             nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (!search.valid()) {
    // An empty directory still has "." and ".."; only the root of a drive has neither.
    return ::GetLastError() == ERROR_FILE_NOT_FOUND;
  }
  do {
    if (found.cFileName[0] == L'.') continue;
    if (is_link(found.dwFileAttributes, found.dwReserved0)) continue;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) continue;
    if (!win32_can_open(found.cFileName)) continue;
    HostEntry entry;
    entry.name = narrow(found.cFileName);
    entry.isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.size = static_cast<std::int64_t>(joined(found.nFileSizeHigh, found.nFileSizeLow));
    entry.modified = unix_seconds(found.ftLastWriteTime);
    entries.push_back(std::move(entry));
  } while (::FindNextFileW(search.get(), &found));
  return ::GetLastError() == ERROR_NO_MORE_FILES;
}

bool WindowsHostTree::directory_stamp(const std::string& hostDirectory, DirectoryStamp& stamp) {
  if (!rootExists_) return false;
  // Backup semantics open a directory; the handle asks for its attributes only.
  const FileHandle directory(
      ::CreateFileW(wide_path(hostDirectory).c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!directory.valid()) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  FILE_BASIC_INFO basic{};
  if (!::GetFileInformationByHandle(directory.get(), &information)) return false;
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
  // The change time moves with every entry added, removed or renamed, also where the write time
  // is kept coarsely; a file system without it leaves it 0, and the write time still counts.
  if (!::GetFileInformationByHandleEx(directory.get(), FileBasicInfo, &basic, sizeof basic)) {
    basic = FILE_BASIC_INFO{};
  }
  stamp.parts = {
      information.dwVolumeSerialNumber,
      joined(information.nFileIndexHigh, information.nFileIndexLow),
      joined(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime),
      static_cast<std::uint64_t>(basic.ChangeTime.QuadPart),
      static_cast<std::uint64_t>(basic.LastWriteTime.QuadPart),
      0};
  return true;
}

NameLookup WindowsHostTree::look_up(const std::string& hostDirectory, const std::string& name) {
  NameLookup lookup;
  if (!rootExists_ || name.empty() || name[0] == '.' ||
      name.find_first_of("/\\*?") != std::string::npos) {
    return lookup;
  }
  WIN32_FIND_DATAW found{};
  const FindHandle search(::FindFirstFileExW(wide_path(hostDirectory + name).c_str(),
                                             FindExInfoBasic, &found, FindExSearchNameMatch,
                                             nullptr, 0));
  if (!search.valid()) {
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) lookup.outcome = NameLookup::Outcome::absent;
    return lookup;
  }
  if (narrow(found.cFileName) != name) return lookup;
  const bool inView = !is_link(found.dwFileAttributes, found.dwReserved0) &&
                      (found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) == 0 &&
                      win32_can_open(found.cFileName);
  lookup.outcome = inView ? NameLookup::Outcome::entry : NameLookup::Outcome::other;
  lookup.isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return lookup;
}

OpenOutcome WindowsHostTree::open_for_reading(const std::string& hostPath) {
  OpenOutcome outcome;
  if (!rootExists_) {
    outcome.error = error::path_not_found;
    return outcome;
  }
  // Others may read, write and rename the file meanwhile, as they may on Linux; the link itself
  // is opened, not what it points to, so that it can be refused.
  FileHandle file(::CreateFileW(wide_path(hostPath).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) {
    outcome.error = open_error_code(::GetLastError());
    return outcome;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  FILE_ATTRIBUTE_TAG_INFO tag{};
  const bool known =
      ::GetFileType(file.get()) == FILE_TYPE_DISK &&
      ::GetFileInformationByHandle(file.get(), &information) &&
      ::GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &tag, sizeof tag);
  if (!known || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      is_link(tag.FileAttributes, tag.ReparseTag)) {
    outcome.error = error::path_file_access_error;
    return outcome;
  }
  outcome.file = std::make_unique<WindowsOpenFile>(file.release());
  return outcome;
}

std::string WindowsHostTree::absolute_path(const std::string& hostPath) const {
  std::string path = rootPath_;
  if (path.back() != '\\') path += '\\';
  for (char c : hostPath) path += c == '/' ? '\\' : c;
  return path;
}

std::unique_ptr<HostTree> open_host_tree(const std::string& rootPath) {
  return std::make_unique<WindowsHostTree>(rootPath);
}

}  // namespace mapbrowser

// The folder's notes on Windows: in %LOCALAPPDATA%\mapbrowser, named after the folder's final
// path (the same file however the path is written), read with no link followed, and replaced by
// a new file of a name no other writer uses, flushed and moved over it in the system's one step.
#include "host/common/folder_notes_store.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <optional>

#include "host/common/notes_file_name.h"
#include "host/windows/scoped_handle.h"
#include "host/windows/wide_names.h"
#include "system/folder_notes_format.h"

namespace mapbrowser {
namespace {

// A new file left by a run that ended while it wrote is taken away after a day (in the 100 ns
// steps of a FILETIME): by then no writer of it can still be at work.
constexpr ULONGLONG leftover_age = 24ULL * 60 * 60 * 10'000'000;

// Every new file of the process gets a number of its own, whichever store writes it.
std::atomic<unsigned> new_file_count{0};

bool is_separator(wchar_t c) {
  return c == L'\\' || c == L'/';
}

// The state folder's path; none where LOCALAPPDATA names no absolute folder.
std::optional<std::wstring> state_folder(const Environment& environment) {
  const std::optional<std::string> local = environment.entry("LOCALAPPDATA");
  if (!local) return std::nullopt;
  std::wstring folder = widen(*local);
  const bool onADrive = folder.size() >= 3 && folder[1] == L':' && is_separator(folder[2]);
  const bool onAShare = folder.size() >= 3 && is_separator(folder[0]) && is_separator(folder[1]);
  if (!onADrive && !onAShare) return std::nullopt;
  while (!folder.empty() && is_separator(folder.back())) folder.pop_back();
  return folder + L"\\mapbrowser";
}

// The folder and any missing above it; whether it is a folder now.
bool make_folder(const std::wstring& path) {
  for (std::size_t at = path.find_first_of(L"\\/", 3); at != std::wstring::npos;
       at = path.find_first_of(L"\\/", at + 1)) {
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
  }
  CreateDirectoryW(path.c_str(), nullptr);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The folder's path as the system resolves it, links and case included ("C:\Games\Maps").
std::string final_path(const std::string& path) {
  const FileHandle folder(CreateFileW(widen(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!folder.valid()) return path;
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(folder.get(), name.data(), static_cast<DWORD>(name.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return path;
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(length + 1);
  }
  if (name.starts_with(L"\\\\?\\UNC\\")) return narrow(L"\\\\" + name.substr(8));
  if (name.starts_with(L"\\\\?\\")) return narrow(name.substr(4));
  return narrow(name);
}

bool write_all(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), part, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// At most `limit` + 1 bytes of the file; none when a read fails.
std::optional<std::string> read_bounded(HANDLE file, std::size_t limit) {
  std::string bytes;
  char buffer[64 * 1024];
  while (bytes.size() <= limit) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  return bytes;
}

// The new file moved over the old in one step. While another writer's move over the same file
// is under way, or a reader has it open, the system refuses the move for a moment: it is tried
// again for up to a fifth of a second, so that of two browsers the last to move wins, and
// neither loses its write.
bool move_over(const std::wstring& from, const std::wstring& to) {
  for (int attempt = 0;; ++attempt) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return true;
    }
    const DWORD error = GetLastError();
    if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt == 20) {
      return false;
    }
    Sleep(10);
  }
}

class WindowsFolderNotes final : public FolderNotes {
 public:
  WindowsFolderNotes(const std::string& folderPath, std::optional<std::wstring> stateFolder)
      : folder_(final_path(folderPath)),
        fileName_(widen(notes_file_name(folder_))),
        stateFolder_(std::move(stateFolder)) {}

  ReadOutcome read(FolderNotesData& notes) override {
    if (!open_state_folder()) return ReadOutcome::unavailable;
    remove_leftovers();
    // A link is opened as itself, and a folder opens too, so that either is told from a file.
    FileHandle file(
        CreateFileW(path(fileName_).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return ReadOutcome::none;
      }
      if (error == ERROR_ACCESS_DENIED) return set_aside();
      return give_up();
    }
    BY_HANDLE_FILE_INFORMATION information{};
    std::optional<std::string> text;
    if (GetFileInformationByHandle(file.get(), &information) &&
        GetFileType(file.get()) == FILE_TYPE_DISK &&
        (information.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
        information.nFileSizeHigh == 0 && information.nFileSizeLow <= notes_size_limit) {
      text = read_bounded(file.get(), notes_size_limit);
    }
    std::optional<NotesFile> parsed = text ? parse_notes_file(*text) : std::optional<NotesFile>();
    text.reset();
    if (!parsed || parsed->folder != folder_) {
      // The file must be closed to be moved.
      file.reset();
      return set_aside();
    }
    notes = std::move(parsed->notes);
    return ReadOutcome::read;
  }

  bool write(const FolderNotesData& notes) override {
    if (!open_state_folder()) return false;
    const std::optional<std::string> text = format_notes_file({folder_, notes});
    if (!text) return false;
    std::wstring newName;
    FileHandle file;
    // Another browser's new file may have this name only when it has another process's number.
    for (int attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
      newName = fileName_ + widen(new_notes_infix) + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(new_file_count++);
      file.reset(CreateFileW(path(newName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!file.valid() && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (!file.valid()) return false;
    const bool written = write_all(file.get(), *text) && FlushFileBuffers(file.get());
    const bool closed = file.reset();
    if (!written || !closed || !move_over(path(newName), path(fileName_))) {
      DeleteFileW(path(newName).c_str());
      return false;
    }
    return true;
  }

 private:
  std::wstring path(const std::wstring& name) const { return *stateFolder_ + L"\\" + name; }

  bool open_state_folder() {
    if (madeFolder_) return true;
    if (!stateFolder_ || !make_folder(*stateFolder_)) {
      stateFolder_.reset();
      return false;
    }
    madeFolder_ = true;
    return true;
  }

  // Nothing is kept for this run: the file stays as it is, never written over.
  ReadOutcome give_up() {
    madeFolder_ = false;
    stateFolder_.reset();
    return ReadOutcome::unavailable;
  }

  // The file moved to a name beside it that no earlier file set aside has; when it cannot be
  // moved, it is left alone and nothing is kept.
  ReadOutcome set_aside() {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    wchar_t when[32];
    std::swprintf(when, 32, L"%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    const std::wstring base = fileName_ + widen(set_aside_infix) + when;
    for (int count = 1; count < 1000; ++count) {
      const std::wstring name = count == 1 ? base : base + L"-" + std::to_wstring(count);
      if (MoveFileExW(path(fileName_).c_str(), path(name).c_str(), 0)) {
        return ReadOutcome::set_aside;
      }
      const DWORD error = GetLastError();
      if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) break;
    }
    return give_up();
  }

  // New files of this notes file that an ended run left, a day old or more.
  void remove_leftovers() {
    WIN32_FIND_DATAW found{};
    const std::wstring prefix = fileName_ + widen(new_notes_infix);
    const FindHandle search(FindFirstFileW(path(prefix + L"*").c_str(), &found));
    if (!search.valid()) return;
    FILETIME nowTime{};
    GetSystemTimeAsFileTime(&nowTime);
    const auto ticks = [](const FILETIME& time) {
      return ULARGE_INTEGER{{time.dwLowDateTime, time.dwHighDateTime}}.QuadPart;
    };
    do {
      const std::wstring_view name = found.cFileName;
      if (name.starts_with(prefix) && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
          ticks(found.ftLastWriteTime) + leftover_age <= ticks(nowTime)) {
        DeleteFileW(path(found.cFileName).c_str());
      }
    } while (FindNextFileW(search.get(), &found));
  }

  const std::string folder_;
  const std::wstring fileName_;
  std::optional<std::wstring> stateFolder_;
  bool madeFolder_ = false;
};

}  // namespace

std::unique_ptr<FolderNotes> open_folder_notes(const std::string& folderPath,
                                               const Environment& environment) {
  return std::make_unique<WindowsFolderNotes>(folderPath, state_folder(environment));
}

}  // namespace mapbrowser

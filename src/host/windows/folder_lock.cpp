/*
 * The lock is the existence of a named mutex, not its ownership: whoever creates the name first
 * holds the folder. The name comes from the folder's identity, so different paths to one folder
 * meet in the same mutex.
 */
#include "host/common/folder_lock.h"

#include <windows.h>

#include <cstdio>

#include "host/windows/wide_names.h"

namespace mapbrowser {
namespace {

// "Local\mapbrowser-folder-VVVVVVVV-HHHHHHHHLLLLLLLL", or empty when the folder cannot be
// opened.
std::wstring lock_name(const std::string& folder) {
  // CreateFileW opens a directory only with backup semantics.
  const HANDLE directory = CreateFileW(widen(folder).c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (directory == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(directory, &information) != 0;
  CloseHandle(directory);
  if (!known) return {};
  wchar_t name[64];
  // The name takes 24 + 8 + 1 + 16 = 49 characters, which fits the 64 with its terminator.
  std::swprintf(name, 64, L"Local\\mapbrowser-folder-%08lx-%08lx%08lx",
                information.dwVolumeSerialNumber, information.nFileIndexHigh,
                information.nFileIndexLow);
  return name;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder) {
  const std::wstring name = lock_name(folder);
  if (name.empty()) return;
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (mutex == nullptr) return;
  holder_ = reinterpret_cast<std::intptr_t>(mutex);
  // CreateMutexW also succeeds on an existing name; only the last error, read before any other
  // call, tells the two apart.
  outcome_ = GetLastError() == ERROR_ALREADY_EXISTS ? Outcome::held_elsewhere : Outcome::held;
}

FolderLock::~FolderLock() {
  if (holder_ != -1) CloseHandle(reinterpret_cast<HANDLE>(holder_));
}

}  // namespace mapbrowser

#include "host/windows/wine_paths.h"

#include <windows.h>

#include "host/windows/wide_names.h"

namespace mapbrowser {

std::wstring exact_path_under_wine(const std::wstring& path) {
  using UnixFileName = char*(CDECL*)(const wchar_t*);
  static const auto unix_file_name = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  const std::size_t slash = path.rfind(L'\\');
  if (unix_file_name == nullptr || slash == std::wstring::npos) return {};
  // The directory's path alone: the whole one would lead to the entry that the name folds to.
  char* const directory = unix_file_name(path.substr(0, slash).c_str());
  if (directory == nullptr) return {};
  std::wstring exact = L"\\\\?\\unix" + widen(directory);
  ::HeapFree(::GetProcessHeap(), 0, directory);
  for (wchar_t& c : exact) {
    if (c == L'/') c = L'\\';
  }
  return exact + path.substr(slash);
}

}  // namespace mapbrowser

// The Windows side of the test folders: a folder of a name no other process has, made by
// trying random names until one is new (Windows has no mkdtemp), and files of names that only
// another system makes.
#include <windows.h>

#include <filesystem>
#include <random>
#include <stdexcept>

#include "host/windows/scoped_handle.h"
#include "host/windows/wine_paths.h"
#include "support/temp_folder.h"

namespace mapbrowser::testing {

namespace fs = std::filesystem;

fs::path make_temporary_folder(const std::string& prefix) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix + "-";
    for (int i = 0; i < 6; ++i) name += letters[pick(random)];
    const fs::path path = fs::temp_directory_path() / name;
    if (fs::create_directory(path)) return path;
  }
  throw std::runtime_error("no temporary folder");
}

void remove_temporary_folder(const fs::path& folder) {
  // Under wine a name that Win32 refuses is reached only by wine's own path to it.
  const std::wstring exact = exact_path_under_wine(fs::absolute(folder).make_preferred().wstring());
  std::error_code ignored;
  fs::remove_all(exact.empty() ? folder : fs::path(exact), ignored);
}

bool write_file_as_named(const fs::path& path, const std::string& content) {
  // The folder made absolute alone: the system's path rules would cut a space off the name.
  const fs::path full = (fs::absolute(path.parent_path()) / path.filename()).make_preferred();
  const std::wstring exact = exact_path_under_wine(full.wstring());
  if (exact.empty()) return false;
  const FileHandle file(::CreateFileW(exact.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  return file.valid() &&
         ::WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written,
                     nullptr) &&
         written == content.size();
}

}  // namespace mapbrowser::testing

// A folder of one test's own under the system's temporary folder, removed with what it holds
// when the test ends, and what a file there holds.
#pragma once

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace mapbrowser::testing_support {

class TemporaryFolder {
 public:
  explicit TemporaryFolder(const std::wstring& kind)
      : path_(std::filesystem::temp_directory_path() /
              (L"mapbrowser-" + kind + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
               std::to_wstring(::GetTickCount64()))) {
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// What a file holds, byte for byte; nothing when there is no such file.
inline std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace mapbrowser::testing_support

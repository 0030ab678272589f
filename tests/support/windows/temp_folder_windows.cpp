// The Windows side of the test folders: a folder of a name no other process has, made by
// trying random names until one is new (Windows has no mkdtemp).
#include <filesystem>
#include <random>
#include <stdexcept>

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

}  // namespace mapbrowser::testing

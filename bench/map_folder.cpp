// Generated map folders: names from a fixed pseudo-random sequence so that every run and every
// program sees the same folder, and in each map a header whose counts follow from its size.
#include "map_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>

namespace mapbrowser::bench {
namespace {

// A small fixed generator: std's distributions differ between library versions.
class Sequence {
 public:
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  int below(int limit) { return static_cast<int>(next() % static_cast<std::uint32_t>(limit)); }

 private:
  std::uint32_t state_ = 0x2545F491u;
};

std::string next_name(Sequence& sequence, MapNames names) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz";
  static constexpr char others[] = "abcdefghijklmnopqrstuvwxyz0123456789_";
  const int length = names == MapNames::long_names ? 9 + sequence.below(16) : 3 + sequence.below(6);
  std::string name(1, letters[sequence.below(26)]);
  while (static_cast<int>(name.size()) < length) name += others[sequence.below(37)];
  return name + ".map";
}

// A map header in the file of `size` bytes: version 7 and counts of sectors, walls and sprites
// whose records fill most of it (zeros), so that every map shows its own counts as a user's
// maps do. Too small a file stays zeros, which is no map.
bool write_map_header(int file, off_t size) {
  if (size < 26) return true;
  const auto sectors = static_cast<std::uint16_t>((size - 26) / 330);
  const auto walls = static_cast<std::uint16_t>(sectors * 5 + sectors % 7);
  const auto sprites = static_cast<std::uint16_t>(sectors + sectors / 3);
  const auto put = [file](off_t offset, std::uint32_t value, std::size_t bytes) {
    const unsigned char little[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return ::pwrite(file, little, bytes, offset) == static_cast<ssize_t>(bytes);
  };
  const off_t wallCount = 22 + off_t{40} * sectors;
  const off_t spriteCount = wallCount + 2 + off_t{32} * walls;
  return put(0, 7, 4) && put(20, sectors, 2) && put(wallCount, walls, 2) &&
         put(spriteCount, sprites, 2);
}

}  // namespace

std::vector<std::string> make_map_folder(const std::string& folder, int count, MapNames style) {
  if (::mkdir(folder.c_str(), 0755) != 0) {
    throw std::runtime_error("cannot make " + folder + ": " + std::strerror(errno));
  }
  Sequence sequence;
  std::set<std::string> names;
  while (static_cast<int>(names.size()) < count) {
    const std::string name = next_name(sequence, style);
    if (name == "newboard.map" || !names.insert(name).second) continue;
    const std::string path = folder + "/" + name;
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) throw std::runtime_error("cannot make " + path + ": " + std::strerror(errno));
    const off_t size = static_cast<off_t>(1 + sequence.below(400)) * 1024 - sequence.below(1000);
    const bool sized = ::ftruncate(file, size) == 0 && write_map_header(file, size);
    ::close(file);
    if (!sized) throw std::runtime_error("cannot size " + path + ": " + std::strerror(errno));
  }
  return {names.begin(), names.end()};
}

void add_other_files(const std::string& folder, int count) {
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/data_%06d.bin", i);
    const std::string path = folder + name;
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) throw std::runtime_error("cannot make " + path + ": " + std::strerror(errno));
    ::close(file);
  }
}

}  // namespace mapbrowser::bench

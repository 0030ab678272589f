// Generated map folders: names from a fixed pseudo-random sequence so that every run and every
// program sees the same folder.
#include "map_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

std::string next_name(Sequence& sequence) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz";
  static constexpr char others[] = "abcdefghijklmnopqrstuvwxyz0123456789_";
  const int length = 3 + sequence.below(6);  // 3 to 8, as map names mostly are
  std::string name(1, letters[sequence.below(26)]);
  while (static_cast<int>(name.size()) < length) name += others[sequence.below(37)];
  return name + ".map";
}

}  // namespace

std::vector<std::string> make_map_folder(const std::string& folder, int count) {
  if (::mkdir(folder.c_str(), 0755) != 0) {
    throw std::runtime_error("cannot make " + folder + ": " + std::strerror(errno));
  }
  Sequence sequence;
  std::set<std::string> names;
  while (static_cast<int>(names.size()) < count) {
    const std::string name = next_name(sequence);
    if (name == "newboard.map" || !names.insert(name).second) continue;
    const std::string path = folder + "/" + name;
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) throw std::runtime_error("cannot make " + path + ": " + std::strerror(errno));
    const off_t size = static_cast<off_t>(1 + sequence.below(400)) * 1024 - sequence.below(1000);
    const bool sized = ::ftruncate(file, size) == 0;
    ::close(file);
    if (!sized) throw std::runtime_error("cannot size " + path + ": " + std::strerror(errno));
  }
  return {names.begin(), names.end()};
}

}  // namespace mapbrowser::bench

/*
 * Matches wanted program names against real host directories, ignoring case, in one pass per
 * directory, and tests whether a path can be started; the functions share no mutable state.
 */
#include "host/common/host_directories.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "host/common/dos_names.h"

namespace mapbrowser {

const ProgramNameRules& program_name_rules() {
  static const ProgramNameRules rules{{".COM", ".EXE", ".BAT"}, {".BAT"}, true, ':', '/'};
  return rules;
}

// A relative entry such as "bin" yields "", just as an empty one does.
std::string search_directory(std::string_view entry) {
  return !entry.empty() && entry.front() == '/' ? std::string(entry) : std::string();
}

std::vector<std::string> names_in_directory(const std::string& directory,
                                            const std::vector<std::string>& wanted) {
  std::vector<std::string> best(wanted.size());
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return best;
  DIR* dir = ::fdopendir(fd);
  // On success the stream owns the descriptor and closedir closes it; on failure it must be closed
  // here.
  if (dir == nullptr) {
    ::close(fd);
    return best;
  }
  while (const dirent* item = ::readdir(dir)) {
    const std::string_view entry = item->d_name;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      if (!equal_ignoring_case(entry, wanted[i])) continue;
      // With "Map.exe" wanted, "map.exe" gives way to "MAP.EXE" ('M' sorts before 'm'), and either
      // to "Map.exe", which nothing then replaces.
      const bool better =
          best[i].empty() || entry == wanted[i] || (best[i] != wanted[i] && entry < best[i]);
      if (better) best[i] = entry;
    }
  }
  ::closedir(dir);
  return best;
}

bool is_program_at(const std::string& path, bool isBatch) {
  struct stat status {};
  // stat follows links, so a link to a regular file passes; a directory stops here, since its
  // execute bit could satisfy access.
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  return isBatch || ::access(path.c_str(), X_OK) == 0;
}

}  // namespace mapbrowser

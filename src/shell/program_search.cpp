// The search for a program: the DOS view's names in the current directory, host names in the
// PATH directories, each compared without regard to case.
#include "shell/program_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "host/common/dos_names.h"

namespace mapbrowser {
namespace {

constexpr std::array<std::string_view, 3> program_extensions{".COM", ".EXE", ".BAT"};

bool ends_with_bat(std::string_view name) {
  return name.size() >= 4 && equal_ignoring_case(name.substr(name.size() - 4), ".BAT");
}

// The name as given, and when it has no extension of its own, with each program extension.
std::vector<std::string> candidates(std::string_view name) {
  std::vector<std::string> names{std::string(name)};
  const std::size_t slash = name.find_last_of("\\:");
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  if (last.find('.') == std::string_view::npos) {
    for (std::string_view extension : program_extensions)
      names.push_back(std::string(name) + std::string(extension));
  }
  return names;
}

bool usable(int directoryFd, const std::string& path, bool isBatch) {
  struct stat status {};
  if (::fstatat(directoryFd, path.c_str(), &status, 0) != 0 || !S_ISREG(status.st_mode))
    return false;
  return isBatch || ::faccessat(directoryFd, path.c_str(), X_OK, 0) == 0;
}

std::optional<FoundProgram> in_current_directory(DosFolder& folder,
                                                 const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const NormalisedName normalised = folder.normalise(name);
    if (normalised.error != 0) continue;
    const DosLocation location = folder.locate(normalised.path);
    if (location.error != 0 || location.entry.isDirectory) continue;
    const bool isBatch = ends_with_bat(location.entry.shortName);
    if (usable(folder.root_fd(), location.host_path(), isBatch)) {
      return FoundProgram{folder.root_path() + "/" + location.host_path(), isBatch};
    }
  }
  return std::nullopt;
}

// Host names of a PATH directory that equal a candidate but for case; the exact spelling
// wins, else the first in byte order, so the choice does not depend on the directory order.
std::optional<FoundProgram> in_host_directory(const std::string& directory,
                                              const std::vector<std::string>& names) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::string> best(names.size());
  while (const dirent* item = ::readdir(dir)) {
    const std::string_view entry = item->d_name;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!equal_ignoring_case(entry, names[i])) continue;
      const bool better =
          best[i].empty() || entry == names[i] || (best[i] != names[i] && entry < best[i]);
      if (better) best[i] = entry;
    }
  }
  std::optional<FoundProgram> found;
  for (std::size_t i = 0; i < names.size() && !found; ++i) {
    const bool isBatch = ends_with_bat(names[i]);
    if (!best[i].empty() && usable(::dirfd(dir), best[i], isBatch)) {
      found = FoundProgram{directory + "/" + best[i], isBatch};
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

std::optional<FoundProgram> find_program(DosFolder& folder, std::string_view name,
                                         std::string_view pathList) {
  if (name.empty()) return std::nullopt;
  const std::vector<std::string> names = candidates(name);
  if (auto found = in_current_directory(folder, names)) return found;
  // A name with a directory or a drive in it is looked for there only.
  if (name.find_first_of("\\:") != std::string_view::npos) return std::nullopt;
  while (!pathList.empty()) {
    const std::size_t colon = pathList.find(':');
    const std::string_view directory = pathList.substr(0, colon);
    // An empty entry or "." would be the current directory, searched already.
    if (!directory.empty() && directory != "." && directory.front() == '/') {
      if (auto found = in_host_directory(std::string(directory), names)) return found;
    }
    if (colon == std::string_view::npos) break;
    pathList.remove_prefix(colon + 1);
  }
  return std::nullopt;
}

}  // namespace mapbrowser

// The search for a program: the DOS view's names in the current directory, host names in the
// PATH directories, each compared without regard to case.
#include "shell/program_search.h"

#include <array>
#include <vector>

#include "host/common/dos_names.h"
#include "host/posix/host_directories.h"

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

std::optional<FoundProgram> in_current_directory(DosView& folder,
                                                 const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const NormalisedName normalised = folder.normalise(name);
    if (normalised.error != 0) continue;
    const DosLocation location = folder.locate(normalised.path);
    if (location.error != 0 || location.entry.isDirectory) continue;
    const bool isBatch = ends_with_bat(location.entry.shortName);
    if (folder.is_program_file(location.host_path(), isBatch)) {
      return FoundProgram{folder.root_path() + "/" + location.host_path(), isBatch};
    }
  }
  return std::nullopt;
}

// A PATH directory's own spelling of the first candidate there that is a program.
std::optional<FoundProgram> in_host_directory(const std::string& directory,
                                              const std::vector<std::string>& names) {
  const std::vector<std::string> spelled = names_in_directory(directory, names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool isBatch = ends_with_bat(names[i]);
    const std::string path = directory + "/" + spelled[i];
    if (!spelled[i].empty() && is_program_at(path, isBatch)) return FoundProgram{path, isBatch};
  }
  return std::nullopt;
}

}  // namespace

std::optional<FoundProgram> find_program(DosView& folder, std::string_view name,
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

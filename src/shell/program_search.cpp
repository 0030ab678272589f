// The search for a program: the DOS view's names in the current directory, host names in the
// PATH directories, each compared without regard to case, by the host's rules for what names
// a program.
#include "shell/program_search.h"

#include <vector>

#include "host/common/dos_names.h"
#include "host/common/host_directories.h"

namespace mapbrowser {
namespace {

bool has_extension(std::string_view name, std::string_view extension) {
  return name.size() >= extension.size() &&
         equal_ignoring_case(name.substr(name.size() - extension.size()), extension);
}

bool is_batch(std::string_view name) {
  for (std::string_view extension : program_name_rules().batchExtensions) {
    if (has_extension(name, extension)) return true;
  }
  return false;
}

// The name as given, where the host takes any name for a program or this one has a program
// extension, and when it has no extension of its own, with each program extension.
std::vector<std::string> candidates(std::string_view name) {
  const ProgramNameRules& rules = program_name_rules();
  std::vector<std::string> names;
  const std::size_t slash = name.find_last_of("\\:");
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  bool programExtension = false;
  for (std::string_view extension : rules.extensions) {
    programExtension = programExtension || has_extension(last, extension);
  }
  if (rules.anyNameMayBeAProgram || programExtension) names.emplace_back(name);
  if (last.find('.') == std::string_view::npos) {
    for (std::string_view extension : rules.extensions)
      names.push_back(std::string(name) + std::string(extension));
  }
  return names;
}

std::optional<FoundProgram> in_current_directory(DosFolderView& folder,
                                                 const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const NormalisedName normalised = folder.normalise(name);
    if (normalised.error != 0) continue;
    const DosLocation location = folder.locate(normalised.path);
    if (location.error != 0 || location.entry.isDirectory) continue;
    const bool isBatch = is_batch(location.entry.shortName);
    if (folder.is_program_file(location.host_path(), isBatch)) {
      return FoundProgram{folder.absolute_path(location.host_path()), isBatch};
    }
  }
  return std::nullopt;
}

// A PATH directory's own spelling of the first candidate there that is a program.
std::optional<FoundProgram> in_host_directory(const std::string& directory,
                                              const std::vector<std::string>& names) {
  const std::vector<std::string> spelled = names_in_directory(directory, names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool isBatch = is_batch(names[i]);
    const std::string path = directory + program_name_rules().directorySeparator + spelled[i];
    if (!spelled[i].empty() && is_program_at(path, isBatch)) return FoundProgram{path, isBatch};
  }
  return std::nullopt;
}

}  // namespace

std::optional<FoundProgram> find_program(DosFolderView& folder, std::string_view name,
                                         std::string_view pathList) {
  if (name.empty()) return std::nullopt;
  const std::vector<std::string> names = candidates(name);
  if (auto found = in_current_directory(folder, names)) return found;
  // A name with a directory or a drive in it is looked for there only.
  if (name.find_first_of("\\:") != std::string_view::npos) return std::nullopt;
  const char separator = program_name_rules().pathListSeparator;
  while (!pathList.empty()) {
    const std::size_t cut = pathList.find(separator);
    const std::string directory = search_directory(pathList.substr(0, cut));
    if (!directory.empty()) {
      if (auto found = in_host_directory(directory, names)) return found;
    }
    if (cut == std::string_view::npos) break;
    pathList.remove_prefix(cut + 1);
  }
  return std::nullopt;
}

}  // namespace mapbrowser

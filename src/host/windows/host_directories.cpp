// The PATH directories on Windows: a case-insensitive file system finds a name in one call,
// and tells its own spelling of it.
#include "host/common/host_directories.h"

#include <windows.h>

#include "host/common/dos_names.h"
#include "host/windows/scoped_handle.h"
#include "host/windows/wide_names.h"

namespace mapbrowser {

const ProgramNameRules& program_name_rules() {
  static const ProgramNameRules rules{
      {".COM", ".EXE", ".BAT", ".CMD"}, {".BAT", ".CMD"}, false, ';', '\\'};
  return rules;
}

// "C:\Games" or "\\server\share": a directory from a drive's root, in quotes or not. A relative
// entry would depend on where mapshell happens to be.
std::string search_directory(std::string_view entry) {
  if (entry.size() >= 2 && entry.front() == '"' && entry.back() == '"') {
    entry = entry.substr(1, entry.size() - 2);
  }
  const bool fromDrive =
      entry.size() >= 3 && entry[1] == ':' && (entry[2] == '\\' || entry[2] == '/');
  return (fromDrive || entry.starts_with("\\\\")) ? std::string(entry) : std::string();
}

std::vector<std::string> names_in_directory(const std::string& directory,
                                            const std::vector<std::string>& wanted) {
  std::vector<std::string> spelled(wanted.size());
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // The name holds no wildcard (a DOS name cannot), so the search finds that name alone;
    // the system's own short names match too, which the comparison below turns away.
    WIN32_FIND_DATAW found{};
    const FindHandle search(::FindFirstFileExW(widen(directory + "\\" + wanted[i]).c_str(),
                                               FindExInfoBasic, &found, FindExSearchNameMatch,
                                               nullptr, 0));
    if (!search.valid()) continue;
    const std::string name = narrow(found.cFileName);
    if (equal_ignoring_case(name, wanted[i])) spelled[i] = name;
  }
  return spelled;
}

bool is_program_at(const std::string& path, bool /*isBatch*/) {
  // Windows has no mark that makes a file a program: a plain file with a program's extension
  // is one, and what is not a program image fails to start, as it does in cmd.exe.
  const DWORD attributes = ::GetFileAttributesW(widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

}  // namespace mapbrowser

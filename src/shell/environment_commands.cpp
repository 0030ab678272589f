// The built-ins of the session's surroundings: SET for the environment, which the started
// programs inherit, and CD for the current directory, which never leaves the folder.
#include "console/error_codes.h"
#include "host/common/dos_names.h"
#include "host/common/shell_environment.h"
#include "shell/shell.h"
#include "shell/shell_messages.h"

namespace mapbrowser {
namespace {

// The environment may grow by this much over what it held when the session first set an entry:
// DOS's largest environment, and far more than batch files need, while a batch file that
// doubles a value in a loop stops at it instead of taking all memory. An entry stays within
// the 32,767 characters that Windows allows one.
constexpr std::size_t environment_growth_room = 32768;

// As DOS counts its environment: each entry as NAME=value and the byte that ends it.
constexpr std::size_t entry_size(std::size_t nameLength, std::size_t valueLength) {
  return nameLength + 1 + valueLength + 1;
}

std::size_t environment_size() {
  std::size_t size = 0;
  for (const std::string& entry : environment_entries()) size += entry.size() + 1;
  return size;
}

}  // namespace

// SET lists the environment; SET NAME=value sets NAME (in capitals, as DOS keeps names) and
// SET NAME= removes it. The value is kept as written, blanks included. A change that would take
// the environment past its room is refused, and the entry keeps its value.
bool Shell::do_set(const std::string& rest) {
  const std::string_view text = skip_blanks(rest);
  if (text.empty()) {
    for (const std::string& entry : environment_entries()) write_line(entry);
    return true;
  }
  const std::size_t equals = text.find('=');
  if (equals == 0 || equals == std::string_view::npos) {
    complain(message::syntax_error);
    return false;
  }
  const std::string name = upper_ascii(text.substr(0, equals));
  const std::string value(text.substr(equals + 1));
  const std::size_t size = environment_size();
  if (!environmentRoom_) environmentRoom_ = size + environment_growth_room;
  const std::optional<std::string> old = environment_value(name);
  const std::size_t oldSize = old ? entry_size(name.size(), old->size()) : 0;
  const std::size_t newSize = value.empty() ? 0 : entry_size(name.size(), value.size());
  const bool grows = newSize > oldSize;
  // A host that cannot take the entry (too long for it, or out of memory) has no room either.
  if ((grows && size - oldSize + newSize > *environmentRoom_) ||
      !set_environment_entry(name, value)) {
    complain(message::out_of_environment_space);
    return false;
  }
  return true;
}

std::string Shell::current_directory_path() const {
  std::string directory;
  folder_.current_directory(DosFolderView::drive, directory);
  return std::string{DosFolderView::drive, ':'} + directory;
}

// CD alone or with a drive shows the current directory; CD with a path makes it current when
// it is a directory of the folder. The root has nothing above it.
bool Shell::do_cd(const std::string& rest) {
  const std::string argument(skip_blanks_at_end(skip_blanks(rest)));
  if (argument.empty() || (argument.size() == 2 && argument[1] == ':')) {
    if (!argument.empty() && upper_ascii(argument) != "C:") {
      complain(message::invalid_drive);
      return false;
    }
    std::string shown = current_directory_path();
    if (shown.size() > 3) shown.pop_back();
    write_line(shown);
    return true;
  }
  const NormalisedName normalised = folder_.normalise(argument);
  if (normalised.error == error::device_unavailable ||
      (normalised.error == 0 && normalised.path.front() != DosFolderView::drive)) {
    complain(message::invalid_drive);
    return false;
  }
  std::string path = normalised.path;
  if (path.size() > 3 && path.back() == '\\') path.pop_back();
  std::string hostDirectory;
  if (normalised.error == 0 && path.size() > 3) {
    const DosLocation location = folder_.locate(path);
    if (location.error != 0 || !location.entry.isDirectory) {
      complain(message::invalid_directory);
      return false;
    }
    hostDirectory = location.host_path() + "/";
  } else if (normalised.error != 0) {
    complain(message::invalid_directory);
    return false;
  }
  folder_.set_current_directory(path.size() > 3 ? path.substr(2) + "\\" : "\\");
  currentHostDirectory_ = std::move(hostDirectory);
  return true;
}

}  // namespace mapbrowser

// The built-ins of the session's surroundings: SET for the environment, which the started
// programs inherit, and CD for the current directory, which never leaves the folder.
#include "console/error_codes.h"
#include "host/common/dos_names.h"
#include "host/common/shell_environment.h"
#include "shell/shell.h"
#include "shell/shell_messages.h"

namespace mapbrowser {

// SET lists the environment; SET NAME=value sets NAME (in capitals, as DOS keeps names) and
// SET NAME= removes it. The value is kept as written, blanks included.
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
  if (!set_environment_entry(name, value)) {
    complain(message::syntax_error);
    return false;
  }
  return true;
}

std::string Shell::current_directory_path() const {
  std::string directory;
  folder_.current_directory(DosView::drive, directory);
  return std::string{DosView::drive, ':'} + directory;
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
      (normalised.error == 0 && normalised.path.front() != DosView::drive)) {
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

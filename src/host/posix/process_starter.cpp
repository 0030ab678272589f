// The process starter on Linux: the interpreter started and waited for, attached to the
// terminal for a launch and detached from its signals for the browser's folder work, with the
// folder note for a launch of the browser's own interpreter; and the PATH search.
#include "host/common/process_starter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "host/common/folder_note.h"
#include "host/common/program_runs.h"
#include "host/posix/program_runs.h"

namespace mapbrowser {
namespace {

CommandRun command_run(const ProgramRun& run) {
  if (run.startError == 0) return {StartOutcome::started, run.exitStatus};
  return {run.startError == ENOMEM || run.startError == EAGAIN ? StartOutcome::out_of_memory
                                                               : StartOutcome::cannot_start};
}

class ProcessStarter final : public CommandStarter {
 public:
  explicit ProcessStarter(const DosFolderView& folder) : folder_(folder) {
    ::unsetenv(folder_note_entry);
  }

  CommandRun run_program(const std::string& program, const std::vector<std::string>& arguments,
                         const StartRequest& request) override {
    std::vector<std::string> argv;
    argv.reserve(arguments.size() + 1);
    argv.push_back(program);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    if (request.kind == CommandKind::folder_work) {
      return command_run(run_detached(program, argv));
    }
    // The note is our own interpreter's, for this launch alone: another would hand it on to the
    // game, and the browser's environment holds none once the launch has started.
    const std::optional<FolderNote>& note = folder_.last_opened_note();
    if (request.ownInterpreter && note) {
      ::setenv(folder_note_entry, write_folder_note(*note).c_str(), 1);
    }
    const ProgramRun run = run_program_file(program, argv);
    ::unsetenv(folder_note_entry);
    return command_run(run);
  }

  // A bare name from the absolute folders of PATH (the C library's default path without one):
  // an empty entry or ".", which exec takes for the current directory, is left out.
  std::string find_program(const std::string& name) override;

 private:
  const DosFolderView& folder_;
};

}  // namespace

std::string ProcessStarter::find_program(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  // What execvp searches when PATH is unset.
  constexpr std::string_view default_path = "/bin:/usr/bin";
  const char* const path = ::getenv("PATH");
  std::string_view folders = path != nullptr ? std::string_view(path) : default_path;
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    if (!folder.starts_with('/')) continue;
    std::string candidate(folder);
    candidate += '/';
    candidate += name;
    struct stat status {};
    if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return {};
}

std::unique_ptr<CommandStarter> open_process_starter(const DosFolderView& folder) {
  return std::make_unique<ProcessStarter>(folder);
}

}  // namespace mapbrowser

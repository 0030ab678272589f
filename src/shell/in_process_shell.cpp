#include "shell/in_process_shell.h"

#include <string>
#include <vector>

#include "host/common/shell_environment.h"
#include "host/common/streams.h"
#include "shell/shell.h"

namespace mapbrowser {
namespace {

// The session's three streams, opened for it and closed after it; one that cannot be opened
// is -1, on which every read ends and every write fails, as on a stream that a process lacks.
class SessionStreams {
 public:
  SessionStreams()
      : input_(open_null_device(false)),
        output_(copy_standard_stream(standard_output)),
        error_(copy_standard_stream(standard_error)) {}
  ~SessionStreams() {
    for (const int stream : {input_, output_, error_}) {
      if (stream >= 0) close_stream(stream);
    }
  }
  SessionStreams(const SessionStreams&) = delete;
  SessionStreams& operator=(const SessionStreams&) = delete;

  ShellStreams shell_streams() const { return {input_, output_, error_}; }

 private:
  int input_;
  int output_;
  int error_;
};

// What a session could change in the process it runs in, put back when it ends: the view's
// current directory (CD) and the environment (SET).
class SessionSurroundings {
 public:
  explicit SessionSurroundings(DosFolderView& folder)
      : folder_(folder),
        directory_(folder.current_directory_from_root()),
        environment_(environment_entries()) {}
  ~SessionSurroundings() {
    folder_.set_current_directory(directory_);
    // Out of memory while it is put back: the run ends with that error anyway.
    try {
      restore_environment();
    } catch (...) {
    }
  }
  SessionSurroundings(const SessionSurroundings&) = delete;
  SessionSurroundings& operator=(const SessionSurroundings&) = delete;

 private:
  static std::string name_of(const std::string& entry) { return entry.substr(0, entry.find('=')); }

  void restore_environment() const {
    // Most sessions change nothing: that is seen without a second copy.
    if (environment_is(environment_)) return;
    const std::vector<std::string> now = environment_entries();
    for (const std::string& entry : now) set_environment_entry(name_of(entry), "");
    for (const std::string& entry : environment_) {
      set_environment_entry(name_of(entry), entry.substr(entry.find('=') + 1));
    }
  }

  DosFolderView& folder_;
  std::string directory_;
  std::vector<std::string> environment_;
};

}  // namespace

CommandRun ShellInProcess::run_folder_work(std::string_view commandText) {
  const SessionSurroundings surroundings(folder_);
  const SessionStreams streams;
  Shell shell(folder_, streams.shell_streams());
  const bool worked = shell.run_line(commandText);
  return {StartOutcome::started, shell.exit_status(worked)};
}

}  // namespace mapbrowser

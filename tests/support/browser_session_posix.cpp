// The POSIX side of a whole browser run in the test process: shell-script stand-ins, the
// interpreter from the build tree, and the run with its output taken from the descriptors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "browser/run_browser.h"
#include "console/text_screen.h"
#include "host/common/host_tree.h"
#include "host/common/process_starter.h"
#include "host/posix/process_environment.h"
#include "shell/in_process_shell.h"
#include "support/browser_session.h"
#include "support/recording_keyboard.h"
#include "system/run.h"

namespace mapbrowser::testing {

namespace {

// Stand-ins that anyone may read, so a run as another user finds them in the folder.
constexpr auto readable_program = std::filesystem::perms::owner_all |
                                  std::filesystem::perms::group_read |
                                  std::filesystem::perms::others_read;

}  // namespace

std::string session_interpreter() {
  return MAPSHELL_BINARY;
}

void BrowserSession::add_stand_in(const std::string& hostName) {
  folder_.program(hostName,
                  "{ printf '[%s]' \"$(basename \"$0\")\"; for a in \"$@\"; do printf '[%s]' "
                  "\"$a\"; done; echo; } >> calls.log\n",
                  readable_program);
}

void BrowserSession::record_command_lines() {
  comspec_ = folder_
                 .program(".comspec",
                          std::string("{ for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo; } "
                                      ">> .comspec.log\n"
                                      "exec ") +
                              MAPSHELL_BINARY + " \"$@\"\n",
                          readable_program)
                 .string();
}

void BrowserSession::copy_interpreter_into_folder() {
  const std::filesystem::path copy = folder_ / ".mapshell";
  std::filesystem::copy_file(MAPSHELL_BINARY, copy,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(
      copy, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                std::filesystem::perms::others_exec);
  interpreter_ = copy.string();
}

void BrowserSession::use_listing(const std::string& listing) {
  write_file(".listing", listing);
  comspec_ = folder_
                 .program(".comspec",
                          std::string("if [ \"$2\" = 'dir /b *.map>dirlist.qzv' ]; then\n"
                                      "  cp .listing dirlist.qzv; exit 0\n"
                                      "fi\n"
                                      "exec ") +
                              MAPSHELL_BINARY + " \"$@\"\n",
                          readable_program)
                 .string();
}

int BrowserSession::run() {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  if (comspec_.empty()) {
    ::unsetenv("COMSPEC");
  } else {
    ::setenv("COMSPEC", comspec_.c_str(), 1);
  }
  // The interpreter's output and messages go to a file instead of the test's own output.
  const int savedOutput = ::dup(STDOUT_FILENO);
  const int savedErrors = ::dup(STDERR_FILENO);
  const int outputFile =
      ::open((folder_ / ".output").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int commandStreams = outputFile;
  if (commandOutputToClosedTerminal) {
    // The terminal's side of a pseudo-terminal whose other side has closed: writes give EIO.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) {
      commandStreams = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    if (master >= 0) ::close(master);
    EXPECT_GE(commandStreams, 0) << "no pseudo-terminal";
  }
  ::dup2(commandStreams, STDOUT_FILENO);
  ::dup2(commandStreams, STDERR_FILENO);
  if (commandStreams != outputFile) ::close(commandStreams);
  ::close(outputFile);

  DosFolderView dosFolder(hostTree ? hostTree(folder_.string()) : open_host_tree(folder_.string()));
  const std::unique_ptr<CommandStarter> starter = open_process_starter(dosFolder);
  ShellInProcess library(dosFolder);
  FolderWorkAround ownInterpreter(library, aroundFolderWork);
  const ProcessEnvironment environment;
  RecordingKeyboard recording(keyboard, display, screens, atEachKey);
  TextScreen screen(display);
  int status = -1;
  {
    Run run(screen, {.keyboard = &recording,
                     .folder = &dosFolder,
                     .starter = starter.get(),
                     .notes = notes,
                     .environment = &environment,
                     .settings = {.defaultInterpreter = interpreter_}});
    run.inProcessInterpreter = &ownInterpreter;
    run.standardOutput = [this](std::string_view bytes) { report += bytes; };
    run.promptPause = std::chrono::milliseconds(0);
    status = run_browser(run);
    // Every value gave its room back once the browser had ended, in every session.
    EXPECT_EQ(run.text_store().in_use(), 0u) << "text store room was not given back";
  }
  ::fflush(stdout);
  ::dup2(savedOutput, STDOUT_FILENO);
  ::dup2(savedErrors, STDERR_FILENO);
  ::close(savedOutput);
  ::close(savedErrors);
  ::unsetenv("COMSPEC");
  // A run as another user may not be allowed back into the test's own directory.
  std::error_code ignored;
  std::filesystem::current_path(before, ignored);
  commandOutput = folder_.read(".output");
  // A folder that the run made read-only keeps it.
  std::filesystem::remove(folder_ / ".output", ignored);
  return status;
}

}  // namespace mapbrowser::testing

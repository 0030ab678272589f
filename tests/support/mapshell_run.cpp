/*
 * Runs the built mapshell as a child process and collects its exit status, output and messages.
 * The three standard streams are files in a scratch folder, so the child cannot stall on a full
 * pipe while the parent merely polls for its end. A child that outlives the time limit is killed
 * and reaped before the files are read.
 */
#include "support/mapshell_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace mapbrowser::testing {

namespace {

// The pointers reach into the strings, so the vector must stay alive and unchanged until execve,
// which also needs the closing null.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

MapshellRun run_mapshell(const MapshellStart& start) {
  const std::filesystem::path input = start.scratch / "stdin";
  const std::filesystem::path output = start.scratch / "stdout";
  const std::filesystem::path errors = start.scratch / "stderr";
  write_file(input, start.input);
  // When messages share the output file no new stderr file is made, and an old one would be read
  // as this run's.
  std::filesystem::remove(errors);
  // Everything the child needs is made before the fork: after it, only system calls.
  std::vector<std::string> argv{MAPSHELL_BINARY};
  argv.insert(argv.end(), start.arguments.begin(), start.arguments.end());
  std::vector<std::string> environment = start.environment;
  const std::vector<char*> argvPointers = pointers_to(argv);
  const std::vector<char*> environmentPointers = pointers_to(environment);

  const pid_t child = ::fork();
  if (child == 0) {
    // Close-on-exec: mapshell gets them as 0, 1 and 2 only, as a real start gives them.
    const int inputFd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    const int outputFd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Sharing one descriptor also shares the file position, so output and messages follow each
    // other instead of overwriting.
    const int errorFd =
        start.messagesWithOutput
            ? outputFd
            : ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The folder changes only after the opens, so relative scratch paths still resolve. A failed
    // setup shows as status 120, a failed execve as 127.
    if (inputFd < 0 || outputFd < 0 || errorFd < 0 || ::chdir(start.folder.c_str()) != 0) {
      ::_exit(120);
    }
    ::dup2(inputFd, 0);
    ::dup2(outputFd, 1);
    ::dup2(errorFd, 2);
    // An ignored signal stays ignored across execve, so a write past the limit fails with an error
    // instead of ending mapshell.
    if (start.fileSizeLimit != RLIM_INFINITY) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{start.fileSizeLimit, start.fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execve(argvPointers[0], argvPointers.data(), environmentPointers.data());
    ::_exit(127);
  }
  MapshellRun run;
  if (child < 0) return run;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + start.timeLimit;
  bool killed = false;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      killed = true;
      break;
    }
    ::usleep(2000);
  }
  // A child that was killed or ended by a signal leaves the status at its initial value.
  if (!killed && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.output = read_file(output);
  run.errors = read_file(errors);
  return run;
}

}  // namespace mapbrowser::testing

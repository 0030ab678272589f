// mapshell's program runs on Windows: its numbered streams become the child's standard handles.
#include "host/common/program_runs.h"

#include <io.h>
#include <windows.h>

#include "host/windows/process_starter.h"

namespace mapbrowser {

ProgramRun run_program_file(const std::string& path, const std::vector<std::string>& arguments,
                            const std::string& directory, int inputFd, int outputFd) {
  // The command line starts with the program's own path; argv[0] as given is not needed.
  const std::vector<std::string> rest(arguments.empty() ? arguments.begin() : arguments.begin() + 1,
                                      arguments.end());
  WindowsStartOptions options;
  options.directory = directory;
  options.input = reinterpret_cast<HANDLE>(::_get_osfhandle(inputFd));
  options.output = reinterpret_cast<HANDLE>(::_get_osfhandle(outputFd));
  options.error = reinterpret_cast<HANDLE>(::_get_osfhandle(2));
  const WindowsProgramRun run = run_windows_program(path, rest, options);
  return {static_cast<int>(run.startError), static_cast<int>(run.exitCode)};
}

}  // namespace mapbrowser

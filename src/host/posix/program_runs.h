// The program runs of the Linux back end beside mapshell's (host/common/program_runs.h): one
// started apart from the terminal, for the browser's own folder work.
#pragma once

#include <string>
#include <vector>

#include "host/common/program_runs.h"

namespace mapbrowser {

// Starts the program file as run_program_file does, but in a session of its own, with the
// terminal's signals and the hang-up ignored, every other signal blocked and standard input
// from /dev/null: no key, no hang-up and no signal sent to the caller or its process group can
// end it, not even one that came while it was being started, and a closed terminal or a pipe
// without a reader only makes its writes fail. Standard output and error are the caller's.
ProgramRun run_detached(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace mapbrowser

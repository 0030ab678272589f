// Which interpreter runs the browser's command lines, decided in one place for every way a
// command runs: the one that the run's entry (COMSPEC) names, or the browser's own mapshell.
#pragma once

#include <string>

namespace mapbrowser {

class Run;

struct InterpreterChoice {
  // The program file to start; empty when the entry names one that cannot be found.
  std::string program;
  // The browser's own mapshell: no entry, an empty one, or one that names it.
  bool own = false;
  // No entry or an empty one: the browser's own by default, whose folder work runs inside the
  // browser.
  bool byDefault = false;
};

// An entry that names a path (one with a directory in it) is taken as it is; a bare name is
// looked up as the host's exec looks up a program, in the folders of its search path, never in
// the map folder, which may bring a program of that name with it.
InterpreterChoice choose_interpreter(const Run& run);

}  // namespace mapbrowser

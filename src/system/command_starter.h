// What run_command needs of the host: a way to start a program file and wait for it. The host
// implements it; the run holds it, with the interpreter to use when COMSPEC names none.
#pragma once

#include <string>
#include <vector>

namespace mapbrowser {

// How a command stands to the terminal and to the signals that reach the browser.
enum class CommandKind {
  // The user's game, editor or batch file: in the terminal's foreground, where what is typed
  // reaches it, Ctrl-C included.
  launch,
  // The browser's own work on the folder (hiding and giving back newboard.map, the list): no
  // input, and apart from the terminal's signals and the browser's, so that it always runs to
  // its end, even after the terminal has gone.
  folder_work,
};

enum class StartOutcome {
  started,        // the program ran and has ended
  cannot_start,   // missing, not executable, not a program
  out_of_memory,  // the host had no room to start it
};

struct CommandRun {
  StartOutcome outcome = StartOutcome::started;
  int exitStatus = 0;  // of a program that started: its status, 128 + the signal that ended it
};

class CommandStarter {
 public:
  virtual ~CommandStarter() = default;

  // Starts `program` (a path) with these arguments after its own name, the current environment
  // and the current directory, as this kind of command, and waits until it ends.
  virtual CommandRun run_and_wait(const std::string& program,
                                  const std::vector<std::string>& arguments, CommandKind kind) = 0;

  // The program file that an interpreter's entry names: a path (a name with a directory in it)
  // as it is, a bare name from the folders that the host's search path lists, as exec finds it,
  // but never from the current one (the map folder). Empty when there is none.
  virtual std::string find_program(const std::string& name) { return name; }

  // The folder view's note (FolderFiles::note_for_interpreter) for the launch started next; a
  // host without a use for it leaves it.
  virtual void pass_folder_note(std::string /*note*/) {}
};

}  // namespace mapbrowser

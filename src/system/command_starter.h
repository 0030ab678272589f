// What run_command needs to run a command: a way to start a program file and wait for it, which
// the host implements, and the browser's own interpreter as a library, which the shell
// implements. The run holds both, with the interpreter to start when COMSPEC names none.
#pragma once

#include <string>
#include <string_view>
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

// How the host is asked to start a command's interpreter.
struct StartRequest {
  CommandKind kind = CommandKind::launch;
  // The interpreter is the browser's own mapshell (InterpreterChoice::own): the host may tell it
  // what it tells no other program.
  bool ownInterpreter = false;
};

struct CommandRun {
  StartOutcome outcome = StartOutcome::started;
  int exitStatus = 0;  // of a program that started: its status, 128 + the signal that ended it
};

class CommandStarter {
 public:
  virtual ~CommandStarter() = default;

  // Starts `program` (a path) with these arguments after its own name, the current environment
  // and the current directory, as the request says, and waits until it ends.
  virtual CommandRun run_program(const std::string& program,
                                 const std::vector<std::string>& arguments,
                                 const StartRequest& request) = 0;

  // The program file that an interpreter's entry names: a path (a name with a directory in it)
  // as it is, a bare name from the folders that the host's search path lists, as exec finds it,
  // but never from the current one (the map folder). Empty when there is none.
  virtual std::string find_program(const std::string& name) { return name; }
};

// The browser's own interpreter run inside the browser: a command line of the browser's own
// folder work, through the same code that the interpreter's process runs, over the folder view
// that the run holds. Each command is a session of its own, as a process of its own would be:
// nothing it does outlasts it but its changes to the folder.
class InProcessInterpreter {
 public:
  virtual ~InProcessInterpreter() = default;

  // The outcome that the interpreter's process would have had: started, with the exit status it
  // would have ended with. Out of memory (std::bad_alloc) leaves it as an exception.
  virtual CommandRun run_folder_work(std::string_view commandText) = 0;
};

}  // namespace mapbrowser

// One run of the browser: everything the run shares, made once by main (or by a test) and
// handed to what needs it: the screen and the keyboard, the folder and the numbered channels,
// the process starter and the environment, where a report goes and the browser's clean-up.
// The services that act on a run (files.h, commands.h, program_end.h) are handed it; while it
// lives it is also the console's run (console_run.h), which the console's failures reach and
// which ends it through the same services. Its end closes what it left open.
#pragma once

#include <chrono>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

#include "console/console_run.h"
#include "console/keyboard.h"
#include "console/text_screen.h"
#include "system/channel_table.h"
#include "system/command_starter.h"
#include "system/environment.h"
#include "system/folder_notes.h"
#include "system/folder_view.h"

namespace mapbrowser {

// What the host decides for a whole run of the browser: which interpreter runs its commands,
// and what its standard input and output are.
struct RunSettings {
  // The interpreter when the environment entry names none: our own mapshell.
  std::string defaultInterpreter;
  // The environment entry that names another interpreter. Windows sets COMSPEC for every
  // program, always to cmd.exe, so there the browser asks an entry of its own.
  std::string interpreterEntry = "COMSPEC";
  bool stdinIsTerminal = false;
  // Standard output is the terminal that the screen is drawn on: the report is written onto
  // the screen at its output position.
  bool stdoutIsScreen = false;
};

// What a host hands a whole run of the browser: what it opened for the run and what it decided.
// The host (host/common/program_host.h) and the run are both made of it, so that it is handed
// over in one step. The screen is apart: a run draws through a TextScreen over the host's display.
struct HostParts {
  Keyboard* keyboard = nullptr;
  // The folder that open_input reads through.
  FolderView* folder = nullptr;
  // What run_command starts the interpreter with.
  CommandStarter* starter = nullptr;
  // Where the player's notes of this folder are kept; none kept when unset.
  FolderNotes* notes = nullptr;
  const Environment* environment = nullptr;
  RunSettings settings;
};

class Run : public ConsoleRun, public HostParts {
 public:
  // A run with none of its parts: a test sets those it needs.
  Run() = default;
  Run(TextScreen& textScreen, const HostParts& parts);
  ~Run() override;

  TextScreen* screen = nullptr;
  // Runs the browser's own folder work inside the browser when no entry names another
  // interpreter; without it, that work too starts the interpreter.
  InProcessInterpreter* inProcessInterpreter = nullptr;
  // Where the report goes (standard output); nowhere when unset.
  std::function<void(std::string_view)> standardOutput;
  // The browser's own clean-up after an end that the user did not ask for: an error stop, a
  // signal, the end of redirected input.
  std::function<void()> errorStopCleanup;
  std::chrono::milliseconds promptPause{200};

  ChannelTable channels;
  // Set while the clean-up of a report runs: a failure inside it only adds its message.
  bool reporting = false;

  // The console's failures and requests end the run as report_error, end_of_input and
  // stop_on_signal end it.
  void on_error(int code, std::source_location where) override;
  void on_end() override;
  void on_stop(int signal) override;
};

}  // namespace mapbrowser

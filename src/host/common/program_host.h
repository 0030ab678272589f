// What the browser's program asks of the back-end pair it is built with: what its help adds, a
// hold on what would end it from outside until it is ready, where its messages go, and the
// host of a run in a folder. The display back end of each pair defines it
// (host/<display>/program_host.cpp), so that one program entry serves every pair.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/display.h"
#include "console/keyboard.h"
#include "host/common/dos_folder_view.h"
#include "system/command_starter.h"
#include "system/environment.h"
#include "system/run.h"

namespace mapbrowser {

// How a platform's programs are asked for their help: Windows programs also take `/?`.
enum class HelpSwitches { posix, windows };

// What the help says after what the program does and its keys (what differs between the
// platforms), and the switches that ask for it.
struct HostHelp {
  std::string_view text;
  HelpSwitches switches = HelpSwitches::posix;
};
HostHelp host_help();

// From the first instruction of main until the host is open, what would end the program from
// outside waits instead of being lost; release_program_ends gives that back for an end before.
void hold_program_ends();
void release_program_ends();

// The program's standard output, written whole: the start's messages and the error report go
// there, as bytes. What cannot be written is dropped, as the run goes on regardless.
void write_report(std::string_view bytes);

// Everything a run of the browser takes from the host, open while this lives: the hold on the
// folder, the display, and the parts it hands the run (the keyboard, the folder's view, the
// process starter, the folder's notes, the environment, and what it decides for the run).
class Host : public HostParts {
 public:
  virtual ~Host() = default;

  Display* display = nullptr;
  // The folder's view that `folder` is, as the browser's own interpreter works on it.
  DosFolderView* view = nullptr;
};

// What the command line decides for the host of a run.
struct HostOptions {
  // --no-state: no notes of the folder are read or written.
  bool noState = false;
};

// Opens the host of a run in the folder; null, after saying why on standard error, where the
// program cannot run (another browser holds the folder, a terminal that cannot show a screen).
std::unique_ptr<Host> open_host(const std::string& folderPath, const HostOptions& options);

}  // namespace mapbrowser

// A whole browser run in the test process: a temporary map folder, the memory display, scripted
// keys, the real mapshell and stand-in programs that record how they were called. The host's
// side (the stand-ins, the folder view, the process starter) is the platform's own: shell
// scripts on POSIX, copies of a small stand-in program on Windows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/memory_display.h"
#include "host/common/host_tree.h"
#include "support/recording_keyboard.h"
#include "support/scripted_keyboard.h"
#include "support/temp_folder.h"
#include "system/command_starter.h"
#include "system/folder_notes.h"

namespace mapbrowser::testing {

// The real mapshell of the build, which a session runs unless told otherwise.
std::string session_interpreter();

class BrowserSession {
 public:
  BrowserSession() = default;
  BrowserSession(const BrowserSession&) = delete;
  BrowserSession& operator=(const BrowserSession&) = delete;

  const std::filesystem::path& folder() const { return folder_.path(); }

  // A file of the map folder with these bytes, or of this size (sparse).
  void write_file(const std::string& name, const std::string& content = "");
  void write_sized_file(const std::string& name, std::int64_t size);
  // One of exactly this name, as another system writes it (write_file_as_named); false where
  // none can be made.
  [[nodiscard]] bool write_file_as_named(const std::string& name, const std::string& content = "");
  bool exists(const std::string& name) const;
  // (POSIX) A program of the map folder: a shell script of these lines.
  void write_program(const std::string& name, const std::string& body);
  std::string read_file(const std::string& name) const;
  // The names of everything in the map folder.
  std::set<std::filesystem::path> file_names() const;

  // An executable stand-in in the folder that appends one line to calls.log: its name and its
  // arguments, each in brackets. On Windows it is the program hostName.exe, logged as hostName.
  void add_stand_in(const std::string& hostName);
  // The lines of calls.log.
  std::vector<std::string> calls() const;

  // Makes the interpreter's entry (COMSPEC; MAPBROWSER_COMSPEC on Windows) a stand-in that
  // logs its arguments (each in brackets, one line a call) into .comspec.log and then runs
  // mapshell; a text of its own when given.
  void record_command_lines();
  void set_comspec(const std::string& path);
  // (POSIX) Runs a copy of mapshell kept in the folder (hidden, a dot-file), for a run as
  // another user who may not reach the build tree.
  void copy_interpreter_into_folder();
  // Makes the interpreter's entry a stand-in that writes this text as the map listing and hands
  // every other command line to mapshell.
  void use_listing(const std::string& listing);
  std::vector<std::string> command_lines() const;

  // The keys, in order; once they are used up the input ends (and the run with it).
  void keys(const std::vector<std::string>& keys);

  // Runs the browser in the folder until it ends; returns the exit status.
  int run();

  // What a run may be given in place of its own parts, for tests of the folder work done
  // inside the browser: the host tree that the folder view works on (the platform's own tree
  // of the folder, wrapped), what stands around each command that the interpreter's library
  // runs, and (POSIX) a terminal that has gone as the standard output and error of the run's
  // commands, on which every write fails.
  std::function<std::unique_ptr<HostTree>(const std::string& root)> hostTree;
  std::function<CommandRun(InProcessInterpreter& library, std::string_view commandText)>
      aroundFolderWork;
  bool commandOutputToClosedTerminal = false;
  // Called at every poll that finds a key, before the browser gets it.
  std::function<void()> atEachKey;
  // Where the run keeps the folder's notes; none kept when unset.
  FolderNotes* notes = nullptr;

  // What the run left: the screen, the error report, the interpreter's output and messages.
  MemoryDisplay display;
  ScriptedKeyboard keyboard;
  std::string report;
  std::string commandOutput;
  std::uint8_t character_at(int row, int column) const;
  std::uint8_t attribute_at(int row, int column) const;
  std::string row_text(int row) const;
  // The screen as it was shown when the n-th key was polled (0 is the first poll).
  std::vector<std::string> screens;

 private:
  TempFolder folder_{"mapbrowser"};
  std::string comspec_;
  std::string interpreter_ = session_interpreter();
};

// The interpreter's library with what a session puts around each of its commands.
class FolderWorkAround : public InProcessInterpreter {
 public:
  FolderWorkAround(InProcessInterpreter& library,
                   const std::function<CommandRun(InProcessInterpreter&, std::string_view)>& around)
      : library_(library), around_(around) {}
  CommandRun run_folder_work(std::string_view commandText) override {
    return around_ ? around_(library_, commandText) : library_.run_folder_work(commandText);
  }

 private:
  InProcessInterpreter& library_;
  const std::function<CommandRun(InProcessInterpreter&, std::string_view)>& around_;
};

// A row's characters, and a cell's attribute, of a screen that `screens` kept.
std::string screen_row_text(const std::string& screen, int row);
unsigned screen_attribute(const std::string& screen, int row, int column);

// The keyStrings of the keys the browser knows.
namespace keys {
extern const std::string page_up, page_down, home, end, f1, up, down, left, right, esc, enter;
// P on each of the first `maps` names of a page in turn, then Esc.
std::vector<std::string> play_each_then_quit(std::size_t maps);
}  // namespace keys

}  // namespace mapbrowser::testing

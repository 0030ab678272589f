// mapshell's interpreter: runs command lines and batch files over the DOS-style view of the
// map folder. Built-in commands work on the view's 8.3 names; every other command word names
// a program, which is found and started directly, never through a host shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/dos_folder_view.h"
#include "shell/batch_file.h"
#include "shell/command_line.h"

namespace mapbrowser {

struct ShellStreams {
  int input = 0;
  int output = 1;
  int error = 2;  // the messages go here, so that a redirected listing holds names only
};

class Shell {
 public:
  explicit Shell(DosFolderView& folder, ShellStreams streams = {});

  // Runs one command line; true when the command worked.
  bool run_line(std::string_view line);

  // Reads command lines at the "C:\>" prompt until EXIT or the end of the input; the result
  // is that of the last command.
  bool run_interactive();

  // The interpreter's exit status (system/interpreter_status.h) after a command that worked or
  // not: program_not_started when the program it named could not be started,
  // redirection_refused when a redirection could not be opened (nothing was written),
  // output_cut_short when output could not be written in full, change_refused when the folder
  // refused a change that DEL or REN asked for, else worked or failed.
  int exit_status(bool worked) const;
  // The last program that a command named could not be started (not found or not executable).
  bool program_not_started() const { return programNotStarted_; }

  // True once a redirection could not be opened: the command did not run, and the file that
  // holds the name (a link, a FIFO, a file that may not be written) was left as it was.
  bool redirection_refused() const { return redirectionRefused_; }
  // True once a command's output could not be written in full (a full disk): what it wrote is
  // cut short, whatever the commands said.
  bool output_cut_short() const { return outputCutShort_; }
  // True once the host refused a change to the folder that DEL or REN asked for (no access,
  // a folder made read-only): unlike a name that is missing or taken, the folder is not as the
  // command was meant to leave it.
  bool change_refused() const { return changeRefused_; }

 private:
  struct BatchFrame {
    BatchFile file;
    std::vector<std::string> arguments;  // %0, %1, ...; SHIFT drops the first
    bool callerEchoOn = true;            // the ECHO state to restore when the file ends
  };
  struct Pattern {
    int error = 0;
    std::string directory;  // "C:\" or "C:\SUB\"
    std::string name;       // the last component, possibly with wildcards
  };
  using Builtin = bool (Shell::*)(const std::string& rest);
  struct BuiltinEntry {
    std::string_view name;
    Builtin run;
  };
  static const BuiltinEntry builtins[];

  bool run_segment(std::string_view text, int pipeInput, int pipeOutput);
  bool run_pipeline(const std::vector<std::string>& segments);
  bool dispatch(std::string_view text);
  bool run_program(const CommandWords& words, bool called);
  bool run_batch(const std::string& hostPath, std::vector<std::string> arguments, bool called);
  void end_batch();
  std::vector<std::string> host_arguments(const std::vector<std::string>& words);
  std::string prompt_text() const;
  // "C:\" or "C:\SUB\".
  std::string current_directory_path() const;
  void echo_command(std::string_view command);

  bool do_rename(const std::string& rest);
  bool take_exact_twin(const std::string& given, const std::string& directory,
                       DosLocation& location);
  bool has_case_twin(const std::string& directory, const DosEntry& entry);
  bool target_is_free(const std::string& targetPath, const std::string& given,
                      const std::string& newHostName, const DosLocation& source);
  bool rename_matches(const std::string& sourceArgument, const std::string& targetArgument);
  bool do_delete(const std::string& rest);
  bool do_dir(const std::string& rest);
  bool do_echo(const std::string& rest);
  bool do_rem(const std::string& rest);
  bool do_cls(const std::string& rest);
  bool do_pause(const std::string& rest);
  bool do_call(const std::string& rest);
  bool do_if(const std::string& rest);
  bool do_goto(const std::string& rest);
  bool do_exit(const std::string& rest);
  bool do_shift(const std::string& rest);
  bool do_for(const std::string& rest);
  bool do_set(const std::string& rest);
  bool do_cd(const std::string& rest);

  // Where a file argument leads, split into its directory and its last component.
  Pattern resolve_pattern(std::string_view argument);
  // A directory named alone stands for all its entries, as "SUB\*.*": DIR lists them, DEL
  // deletes its files.
  void take_directory_as_its_entries(Pattern& pattern);
  // The entries that the pattern matches, in the order of a listing. Without details they lie
  // in the view's kept listing, good until the folder is next listed or changed; with details
  // in `detailed`.
  std::vector<const DosEntry*> matches(const Pattern& pattern, bool withDetails,
                                       std::vector<DosEntry>& detailed);
  // The same as copies, for commands that change the folder as they go.
  std::vector<DosEntry> matching_entries(const Pattern& pattern);
  // Whether the directory of the pattern can be listed.
  bool directory_is_there(const Pattern& pattern);
  bool exists(std::string_view name);
  int open_redirection(const std::string& name, bool forOutput, bool append);

  void write_text(std::string_view text);
  void write_line(std::string_view text);
  // Room for about this much output to come, so that a long listing is gathered without copies.
  void expect_output(std::size_t bytes);
  static constexpr std::size_t output_gathered = 65536;  // written out once this much is there
  void flush_output();
  void output_failed(int failure);
  void complain(std::string_view message);
  bool read_answer(std::string& answer);

  DosFolderView& folder_;
  ShellStreams streams_;
  int input_;
  int output_;
  // The input and output of the running command line before its redirections and pipe.
  int unredirectedInput_ = -1;
  int unredirectedOutput_ = -1;
  std::string pendingOutput_;
  bool outputFailed_ = false;  // the current command's output, since it started
  bool redirectionRefused_ = false;
  bool outputCutShort_ = false;
  bool changeRefused_ = false;
  bool echoOn_ = true;
  std::string currentHostDirectory_;  // of the current directory: "" or "sub/dir/"
  bool exitRequested_ = false;
  bool programNotStarted_ = false;
  int errorLevel_ = 0;
  std::vector<BatchFrame> batches_;
  // The most that the environment may hold, taken at the session's first SET.
  std::optional<std::size_t> environmentRoom_;
};

// The message for an error number of the DOS view, as the built-in commands report it.
std::string_view location_message(int error);

}  // namespace mapbrowser

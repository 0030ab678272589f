// The interpreter's control flow: one command line from its pipes and redirections to the
// built-in or program it names, the prompt, and the built-ins of the screen and the session
// (ECHO, REM, CLS, PAUSE, EXIT).
#include "shell/shell.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "host/common/dos_names.h"
#include "host/common/program_runs.h"
#include "host/common/shell_environment.h"
#include "host/common/streams.h"
#include "shell/program_search.h"
#include "shell/shell_messages.h"
#include "system/interpreter_status.h"

namespace mapbrowser {
namespace {

// What the user is told when a command's output could not be written in full.
std::string_view write_failure_message(int failure) {
  return means_disk_full(failure) ? message::insufficient_disk_space : message::write_fault;
}

// Restores the interpreter's streams when a redirected command ends.
class StreamScope {
 public:
  StreamScope(int& stream, int replacement) : stream_(stream), saved_(stream) {
    if (replacement >= 0) stream_ = replacement;
    owned_ = replacement;
  }
  ~StreamScope() { close_owned(); }
  // Puts the saved stream back and closes the replacement; 0, or the failure of its close
  // (a file system may report a write error only then).
  int close_owned() {
    stream_ = saved_;
    const int fd = owned_;
    owned_ = -1;
    return fd >= 0 ? close_stream(fd) : 0;
  }
  StreamScope(const StreamScope&) = delete;
  StreamScope& operator=(const StreamScope&) = delete;

 private:
  int& stream_;
  int saved_;
  int owned_;
};

// A temporary file without a name where the host keeps temporary files.
int open_pipe_file() {
  return open_unnamed_temporary(temporary_directory());
}

}  // namespace

const Shell::BuiltinEntry Shell::builtins[] = {
    {"REN", &Shell::do_rename},   {"RENAME", &Shell::do_rename}, {"DEL", &Shell::do_delete},
    {"ERASE", &Shell::do_delete}, {"DIR", &Shell::do_dir},       {"ECHO", &Shell::do_echo},
    {"REM", &Shell::do_rem},      {"CLS", &Shell::do_cls},       {"PAUSE", &Shell::do_pause},
    {"CALL", &Shell::do_call},    {"IF", &Shell::do_if},         {"GOTO", &Shell::do_goto},
    {"EXIT", &Shell::do_exit},    {"SHIFT", &Shell::do_shift},   {"FOR", &Shell::do_for},
    {"SET", &Shell::do_set},      {"CD", &Shell::do_cd},         {"CHDIR", &Shell::do_cd},
};

Shell::Shell(DosFolderView& folder, ShellStreams streams)
    : folder_(folder), streams_(streams), input_(streams.input), output_(streams.output) {}

// Output is gathered and written once a command has run (a listing of thousands of names is
// one write, not thousands), and before anything else reaches the user or another program.
void Shell::write_text(std::string_view text) {
  pendingOutput_ += text;
  if (pendingOutput_.size() >= output_gathered) flush_output();
}

void Shell::expect_output(std::size_t bytes) {
  // Past the amount gathered it is written out anyway: room for that and a line more.
  pendingOutput_.reserve(std::min(pendingOutput_.size() + bytes, output_gathered + 256));
}

void Shell::write_line(std::string_view text) {
  write_text(text);
  write_text("\r\n");
}

void Shell::flush_output() {
  if (pendingOutput_.empty()) return;
  const std::string text = std::move(pendingOutput_);
  pendingOutput_.clear();
  // Once a command's output has failed, the rest of it is dropped: it is lost either way.
  if (outputFailed_) return;
  if (const int failure = write_whole(output_, text); failure != 0) output_failed(failure);
}

void Shell::output_failed(int failure) {
  outputFailed_ = true;
  outputCutShort_ = true;
  complain(write_failure_message(failure));
}

void Shell::complain(std::string_view text) {
  flush_output();
  std::string line(text);
  line += "\r\n";
  // Where the messages themselves cannot go, there is no one left to tell.
  write_whole(streams_.error, line);
}

bool Shell::read_answer(std::string& answer) {
  flush_output();
  answer.clear();
  char c = 0;
  // One byte at a time, so that nothing meant for a later program is read ahead.
  for (;;) {
    if (read_byte(input_, c) == 0) return !answer.empty();
    if (c == '\n') return true;
    if (c != '\r') answer += c;
  }
}

bool Shell::run_line(std::string_view line) {
  std::string_view text = skip_blanks(line);
  while (!text.empty() && text.front() == '@') text = skip_blanks(text.substr(1));
  if (text.empty() || text.front() == ':') return true;  // a label is no command
  // REM keeps its text as it is: a ">" or "|" in a remark redirects nothing.
  if (equal_ignoring_case(split_command(text).word, "REM")) return true;
  const std::vector<std::string> segments = split_pipeline(text);
  if (segments.size() > 1) return run_pipeline(segments);
  return run_segment(text, -1, -1);
}

// As DOS makes a pipeline: each command's output goes to a temporary file, which is the next
// command's input once the first has ended. The files have no name, so none is left behind.
bool Shell::run_pipeline(const std::vector<std::string>& segments) {
  int input = -1;
  bool worked = true;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    int output = -1;
    if (i + 1 < segments.size()) {
      output = open_pipe_file();
      if (output < 0) {
        complain(message::pipe_error);
        worked = false;
        break;
      }
    }
    worked = run_segment(segments[i], input, output);
    if (input >= 0) close_stream(input);
    input = output;
    if (input >= 0) rewind_stream(input);
    if (exitRequested_) break;
  }
  if (input >= 0) close_stream(input);
  return worked;
}

// One command of a line with its redirections, which win over the pipe it stands in.
bool Shell::run_segment(std::string_view text, int pipeInput, int pipeOutput) {
  std::string command(text);
  const Redirections redirections = take_redirections(command);
  int inputFd = pipeInput >= 0 ? copy_stream(pipeInput) : -1;
  int outputFd = pipeOutput >= 0 ? copy_stream(pipeOutput) : -1;
  if (!redirections.input.empty()) {
    if (inputFd >= 0) close_stream(inputFd);
    inputFd = open_redirection(redirections.input, false, false);
    if (inputFd < 0) {
      if (outputFd >= 0) close_stream(outputFd);
      return false;
    }
  }
  if (!redirections.output.empty()) {
    if (outputFd >= 0) close_stream(outputFd);
    outputFd = open_redirection(redirections.output, true, redirections.append);
    if (outputFd < 0) {
      if (inputFd >= 0) close_stream(inputFd);
      return false;
    }
  }
  // A batch file that the command starts reads and writes where this line would without them.
  const int outerUnredirectedInput = std::exchange(unredirectedInput_, input_);
  const int outerUnredirectedOutput = std::exchange(unredirectedOutput_, output_);
  StreamScope inputScope(input_, inputFd);
  StreamScope outputScope(output_, outputFd);
  const bool outerOutputFailed = std::exchange(outputFailed_, false);
  bool worked = dispatch(command);
  flush_output();
  unredirectedInput_ = outerUnredirectedInput;
  unredirectedOutput_ = outerUnredirectedOutput;
  if (const int failure = outputScope.close_owned(); failure != 0 && !outputFailed_) {
    output_failed(failure);
  }
  if (outputFailed_) worked = false;
  outputFailed_ = outerOutputFailed;
  return worked;
}

bool Shell::dispatch(std::string_view text) {
  const CommandWords words = split_command(text);
  if (words.word.empty()) return true;
  // A drive letter alone changes the drive; there is only C:.
  if (words.word.size() == 2 && words.word[1] == ':' && skip_blanks(words.rest).empty()) {
    if (upper_ascii(words.word) == "C:") return true;
    complain(message::invalid_drive);
    return false;
  }
  const std::string name = upper_ascii(words.word);
  // "CD.." and "CD\" need no blank after the command word.
  for (std::string_view directoryCommand : {"CD", "CHDIR"}) {
    const std::size_t length = directoryCommand.size();
    if (name.size() > length && name.starts_with(directoryCommand) &&
        (name[length] == '.' || name[length] == '\\')) {
      return do_cd(words.word.substr(length) + words.rest);
    }
  }
  for (const BuiltinEntry& builtin : builtins) {
    if (builtin.name == name) return (this->*builtin.run)(words.rest);
  }
  return run_program(words, false);
}

std::vector<std::string> Shell::host_arguments(const std::vector<std::string>& words) {
  // The program knows the folder by its host names: an argument that names an entry of the
  // current directory by its 8.3 name or alias becomes that entry's host name. Options stay
  // as they are, even where a file of that name exists.
  std::vector<std::string> arguments;
  arguments.reserve(words.size());
  for (const std::string& word : words) {
    std::optional<DosEntry> entry;
    if (!word.empty() && word.front() != '-')
      entry = folder_.entry_named(currentHostDirectory_, word);
    arguments.push_back(entry ? entry->hostName : word);
  }
  return arguments;
}

bool Shell::run_program(const CommandWords& words, bool called) {
  const auto found =
      find_program(folder_, words.word, environment_value("PATH").value_or(std::string()));
  programNotStarted_ = !found;
  if (!found) {
    complain(message::bad_command);
    return false;
  }
  std::vector<std::string> arguments = split_arguments(words.rest);
  if (found->isBatch) {
    arguments.insert(arguments.begin(), words.word);
    return run_batch(found->hostPath, std::move(arguments), called);
  }
  arguments = host_arguments(arguments);
  const std::size_t slash = found->hostPath.rfind('/');
  arguments.insert(arguments.begin(), found->hostPath.substr(slash + 1));
  flush_output();
  const ProgramRun run = run_program_file(
      found->hostPath, arguments, folder_.absolute_path(currentHostDirectory_), input_, output_);
  folder_.forget_listings();  // the program may have changed the folder
  if (run.startError != 0) {
    programNotStarted_ = true;
    complain(message::bad_command);
    return false;
  }
  errorLevel_ = run.exitStatus;
  return run.exitStatus == 0;
}

int Shell::exit_status(bool worked) const {
  namespace status = interpreter_status;
  if (programNotStarted_) return status::program_not_started;
  if (outputCutShort_) return status::output_cut_short;
  if (redirectionRefused_) return status::redirection_refused;
  if (changeRefused_) return status::change_refused;
  return worked ? status::worked : status::failed;
}

bool Shell::run_interactive() {
  bool worked = true;
  while (!exitRequested_) {
    if (echoOn_) write_text(prompt_text());
    std::string line;
    if (!read_answer(line)) break;
    worked = run_line(line);
    if (echoOn_ && !exitRequested_) write_line("");
  }
  return worked;
}

// The prompt shows the current directory, as DOS's default prompt does: "C:\SUB>".
std::string Shell::prompt_text() const {
  std::string directory = current_directory_path();
  if (directory.size() > 3) directory.pop_back();
  return directory + ">";
}

// A command shown before it runs, as an echoed batch line: an empty line, the prompt and it.
void Shell::echo_command(std::string_view command) {
  write_line("");
  write_text(prompt_text());
  write_line(command);
}

bool Shell::do_echo(const std::string& rest) {
  if (!rest.empty() && rest.front() == '.') {
    write_line(std::string_view(rest).substr(1));
    return true;
  }
  const std::string_view word = skip_blanks_at_end(skip_blanks(rest));
  if (word.empty()) {
    write_line(echoOn_ ? message::echo_on : message::echo_off);
  } else if (equal_ignoring_case(word, "ON") || equal_ignoring_case(word, "OFF")) {
    echoOn_ = equal_ignoring_case(word, "ON");
  } else {
    // The one delimiter after ECHO is not part of the text.
    write_line(std::string_view(rest).substr(1));
  }
  return true;
}

bool Shell::do_rem(const std::string&) {
  return true;
}

bool Shell::do_cls(const std::string&) {
  if (!is_terminal(output_)) return true;
  // What went before it is on the screen first, to be cleared with the rest.
  flush_output();
  clear_terminal(output_);
  return true;
}

bool Shell::do_pause(const std::string&) {
  write_text(message::press_any_key);
  flush_output();
  wait_for_one_key(input_);
  write_line("");
  return true;
}

bool Shell::do_exit(const std::string&) {
  exitRequested_ = true;
  return true;
}

}  // namespace mapbrowser

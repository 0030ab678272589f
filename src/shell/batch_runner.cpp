// Running batch files: line after line with their parameters replaced and echoed while ECHO is
// on, each file with an ECHO state of its own, and the built-ins that steer them (CALL, GOTO,
// SHIFT).
#include <utility>

#include "host/common/dos_names.h"
#include "shell/batch_parameters.h"
#include "shell/shell.h"
#include "shell/shell_messages.h"

namespace mapbrowser {
namespace {

// Deep enough for any sensible batch file, shallow enough that a batch file calling itself
// stops with a message instead of running out of stack.
constexpr std::size_t batch_depth_limit = 32;

}  // namespace

bool Shell::run_batch(const std::string& hostPath, std::vector<std::string> arguments,
                      bool called) {
  if (!called && !batches_.empty()) {
    // A batch file named without CALL takes the place of the one that named it; the ECHO
    // state to restore at its end stays that of the one that called the first.
    BatchFrame& frame = batches_.back();
    frame.file = BatchFile(hostPath);
    frame.arguments = std::move(arguments);
    return true;
  }
  if (batches_.size() >= batch_depth_limit) {
    complain(message::nested_too_deep);
    return false;
  }
  batches_.push_back(BatchFrame{BatchFile(hostPath), std::move(arguments), echoOn_});
  const std::size_t depth = batches_.size();
  // As in DOS, the redirections and the pipe of the line that starts a batch file are undone
  // before its lines run: "t.bat > out.txt" leaves OUT.TXT empty and the lines write where
  // they would have without it. A line of the file redirects its own command as ever.
  flush_output();
  const int redirectedInput = std::exchange(input_, unredirectedInput_);
  const int redirectedOutput = std::exchange(output_, unredirectedOutput_);
  bool worked = true;
  while (batches_.size() >= depth && !exitRequested_) {
    std::string line;
    const BatchFile::Outcome outcome = batches_.back().file.next_line(line);
    if (outcome != BatchFile::Outcome::line) {
      if (outcome == BatchFile::Outcome::missing) {
        complain(message::batch_missing);
        worked = false;
      }
      end_batch();
      continue;
    }
    const std::string_view start = skip_blanks(line);
    if (start.empty() || start.front() == ':') continue;
    const std::string command = expand_parameters(line, batches_.back().arguments);
    if (echoOn_ && start.front() != '@') echo_command(command);
    worked = run_line(command);
  }
  if (exitRequested_) batches_.clear();
  flush_output();
  input_ = redirectedInput;
  output_ = redirectedOutput;
  return worked;
}

// The caller gets its own ECHO state back, whatever the ended file did with it.
void Shell::end_batch() {
  echoOn_ = batches_.back().callerEchoOn;
  batches_.pop_back();
}

bool Shell::do_call(const std::string& rest) {
  const CommandWords words = split_command(rest);
  if (words.word.empty()) return true;
  return run_program(words, true);
}

bool Shell::do_goto(const std::string& rest) {
  if (batches_.empty()) return true;
  std::string_view text = rest;
  std::string_view label = take_word(text);
  if (!label.empty() && label.front() == ':') label.remove_prefix(1);
  const BatchFile::Outcome outcome = batches_.back().file.go_to_label(label);
  if (outcome == BatchFile::Outcome::line) return true;
  complain(outcome == BatchFile::Outcome::missing ? message::batch_missing
                                                  : message::label_not_found);
  end_batch();
  return false;
}

// %1 becomes %0, %2 becomes %1, and an argument past %9 comes into view.
bool Shell::do_shift(const std::string&) {
  if (!batches_.empty() && !batches_.back().arguments.empty()) {
    std::vector<std::string>& arguments = batches_.back().arguments;
    arguments.erase(arguments.begin());
  }
  return true;
}

}  // namespace mapbrowser

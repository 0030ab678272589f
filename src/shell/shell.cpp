// The interpreter's control flow: one command line from its redirections to the built-in or
// program it names, batch files line by line, and the built-ins that steer them.
#include "shell/shell.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/dos_names.h"
#include "host/process_starter.h"
#include "shell/program_search.h"
#include "shell/shell_messages.h"

namespace mapbrowser {
namespace {

// Deep enough for any sensible batch file, shallow enough that a batch file calling itself
// stops with a message instead of running out of stack.
constexpr std::size_t batch_depth_limit = 32;

constexpr std::string_view prompt = "C:\\>";

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string trim_end(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

// The first blank-separated word of a text and the text after it.
std::string_view take_word(std::string_view& text) {
  text = skip_blanks(text);
  std::size_t end = 0;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

// Restores the interpreter's streams when a redirected command ends.
class StreamScope {
 public:
  StreamScope(int& stream, int replacement) : stream_(stream), saved_(stream) {
    if (replacement >= 0) stream_ = replacement;
    owned_ = replacement;
  }
  ~StreamScope() {
    stream_ = saved_;
    if (owned_ >= 0) ::close(owned_);
  }
  StreamScope(const StreamScope&) = delete;
  StreamScope& operator=(const StreamScope&) = delete;

 private:
  int& stream_;
  int saved_;
  int owned_;
};

}  // namespace

const Shell::BuiltinEntry Shell::builtins[] = {
    {"REN", &Shell::do_rename},   {"RENAME", &Shell::do_rename}, {"DEL", &Shell::do_delete},
    {"ERASE", &Shell::do_delete}, {"DIR", &Shell::do_dir},       {"ECHO", &Shell::do_echo},
    {"REM", &Shell::do_rem},      {"CLS", &Shell::do_cls},       {"PAUSE", &Shell::do_pause},
    {"CALL", &Shell::do_call},    {"IF", &Shell::do_if},         {"GOTO", &Shell::do_goto},
    {"EXIT", &Shell::do_exit},
};

Shell::Shell(DosFolder& folder, ShellStreams streams)
    : folder_(folder), streams_(streams), input_(streams.input), output_(streams.output) {}

// Output is gathered and written once a command has run (a listing of thousands of names is
// one write, not thousands), and before anything else reaches the user or another program.
void Shell::write_text(std::string_view text) {
  pendingOutput_ += text;
  if (pendingOutput_.size() >= 65536) flush_output();
}

void Shell::write_line(std::string_view text) {
  write_text(text);
  write_text("\r\n");
}

void Shell::flush_output() {
  if (pendingOutput_.empty()) return;
  write_all(output_, pendingOutput_);
  pendingOutput_.clear();
}

void Shell::complain(std::string_view text) {
  flush_output();
  std::string line(text);
  line += "\r\n";
  write_all(streams_.error, line);
}

bool Shell::read_answer(std::string& answer) {
  flush_output();
  answer.clear();
  char c = 0;
  // One byte at a time, so that nothing meant for a later program is read ahead.
  for (;;) {
    const ssize_t got = ::read(input_, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return !answer.empty();
    if (c == '\n') return true;
    if (c != '\r') answer += c;
  }
}

bool Shell::run_line(std::string_view line) {
  std::string_view text = skip_blanks(line);
  while (!text.empty() && text.front() == '@') text = skip_blanks(text.substr(1));
  if (text.empty() || text.front() == ':') return true;  // a label is no command
  // REM keeps its text as it is: a ">" in a remark redirects nothing.
  if (equal_ignoring_case(split_command(text).word, "REM")) return true;

  std::string command(text);
  const Redirections redirections = take_redirections(command);
  int inputFd = -1;
  int outputFd = -1;
  if (!redirections.input.empty()) {
    inputFd = open_redirection(redirections.input, false, false);
    if (inputFd < 0) return false;
  }
  if (!redirections.output.empty()) {
    outputFd = open_redirection(redirections.output, true, redirections.append);
    if (outputFd < 0) {
      if (inputFd >= 0) ::close(inputFd);
      return false;
    }
  }
  StreamScope inputScope(input_, inputFd);
  StreamScope outputScope(output_, outputFd);
  const bool worked = dispatch(command);
  flush_output();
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
  for (const BuiltinEntry& builtin : builtins) {
    if (builtin.name == name) return (this->*builtin.run)(words.rest);
  }
  return run_program(words, false);
}

std::vector<std::string> Shell::host_arguments(const std::vector<std::string>& words) {
  // The program knows the folder by its host names: an argument that names an entry of the
  // current directory by its 8.3 name or alias becomes that entry's host name. Options stay
  // as they are, even where a file of that name exists.
  std::vector<DosEntry> entries;
  folder_.list("C:\\", entries);
  std::vector<std::string> arguments;
  arguments.reserve(words.size());
  for (const std::string& word : words) {
    std::string argument = word;
    if (!word.empty() && word.front() != '-') {
      for (const DosEntry& entry : entries) {
        if (equal_ignoring_case(entry.shortName, word)) {
          argument = entry.hostName;
          break;
        }
      }
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

bool Shell::run_program(const CommandWords& words, bool called) {
  const char* path = std::getenv("PATH");
  const auto found = find_program(folder_, words.word, path == nullptr ? "" : path);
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
  const ProgramRun run =
      spawn_and_wait(found->hostPath, arguments, folder_.root_path(), input_, output_);
  folder_.forget_listings();  // the program may have changed the folder
  if (run.spawnError != 0) {
    programNotStarted_ = true;
    complain(message::bad_command);
    return false;
  }
  errorLevel_ = run.exitStatus;
  return run.exitStatus == 0;
}

bool Shell::next_batch_line(BatchFrame& frame, std::string& line, bool& missing) {
  // The file is read again for every line, as DOS does: a batch file may change while it
  // runs, and one that has gone is reported.
  missing = false;
  const int fd = ::open(frame.hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    missing = true;
    return false;
  }
  std::string content;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  const std::size_t end = content.find('\x1a');  // Ctrl-Z ends the file
  if (end != std::string::npos) content.resize(end);
  if (frame.offset >= content.size()) return false;
  std::size_t lineEnd = content.find('\n', frame.offset);
  if (lineEnd == std::string::npos) lineEnd = content.size();
  line = content.substr(frame.offset, lineEnd - frame.offset);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  frame.offset = lineEnd + 1;
  return true;
}

std::string Shell::substitute(std::string_view line, const BatchFrame& frame) const {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%' || i + 1 >= line.size()) {
      out += line[i];
      continue;
    }
    const char next = line[i + 1];
    if (next >= '0' && next <= '9') {
      const std::size_t index = static_cast<std::size_t>(next - '0');
      if (index < frame.arguments.size()) out += frame.arguments[index];
      ++i;
    } else if (next == '%') {
      out += '%';
      ++i;
    } else if (const std::size_t close = line.find('%', i + 1); close != std::string_view::npos) {
      // %NAME% is an environment entry; DOS names are upper case.
      const std::string name(line.substr(i + 1, close - i - 1));
      const char* value = std::getenv(name.c_str());
      if (value == nullptr) value = std::getenv(upper_ascii(name).c_str());
      if (value != nullptr) out += value;
      i = close;
    }
  }
  return out;
}

bool Shell::run_batch(const std::string& hostPath, std::vector<std::string> arguments,
                      bool called) {
  if (!called && !batches_.empty()) {
    // A batch file named without CALL takes the place of the one that named it.
    batches_.back() = BatchFrame{hostPath, std::move(arguments), 0};
    return true;
  }
  if (batches_.size() >= batch_depth_limit) {
    complain(message::nested_too_deep);
    return false;
  }
  batches_.push_back(BatchFrame{hostPath, std::move(arguments), 0});
  const std::size_t depth = batches_.size();
  bool worked = true;
  while (batches_.size() >= depth && !exitRequested_) {
    std::string line;
    bool missing = false;
    if (!next_batch_line(batches_.back(), line, missing)) {
      if (missing) {
        complain(message::batch_missing);
        worked = false;
      }
      batches_.pop_back();
      continue;
    }
    const std::string_view start = skip_blanks(line);
    if (start.empty() || start.front() == ':') continue;
    const std::string command = substitute(line, batches_.back());
    if (echoOn_ && start.front() != '@') {
      write_text(prompt);
      write_line(command);
    }
    worked = run_line(command);
  }
  if (exitRequested_) batches_.clear();
  return worked;
}

bool Shell::run_interactive() {
  bool worked = true;
  while (!exitRequested_) {
    if (echoOn_) write_text(prompt);
    std::string line;
    if (!read_answer(line)) break;
    worked = run_line(line);
    if (echoOn_ && !exitRequested_) write_line("");
  }
  return worked;
}

bool Shell::do_echo(const std::string& rest) {
  if (!rest.empty() && rest.front() == '.') {
    write_line(std::string_view(rest).substr(1));
    return true;
  }
  const std::string word = upper_ascii(trim_end(skip_blanks(rest)));
  if (word.empty()) {
    write_line(echoOn_ ? message::echo_on : message::echo_off);
  } else if (word == "ON" || word == "OFF") {
    echoOn_ = word == "ON";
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
  if (::isatty(output_)) write_text("\x1b[H\x1b[2J");
  return true;
}

bool Shell::do_pause(const std::string&) {
  write_text(message::press_any_key);
  flush_output();
  char key = 0;
  termios saved{};
  const bool terminal = ::tcgetattr(input_, &saved) == 0;
  if (terminal) {
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(input_, TCSANOW, &raw);
  }
  while (::read(input_, &key, 1) < 0 && errno == EINTR) {
  }
  if (terminal) ::tcsetattr(input_, TCSANOW, &saved);
  write_line("");
  return true;
}

bool Shell::do_call(const std::string& rest) {
  const CommandWords words = split_command(rest);
  if (words.word.empty()) return true;
  return run_program(words, true);
}

bool Shell::do_if(const std::string& rest) {
  std::string_view text = rest;
  std::string_view word = take_word(text);
  bool negate = false;
  if (equal_ignoring_case(word, "NOT")) {
    negate = true;
    word = take_word(text);
  }
  bool condition = false;
  if (equal_ignoring_case(word, "EXIST")) {
    const std::string_view name = take_word(text);
    if (name.empty()) {
      complain(message::syntax_error);
      return false;
    }
    condition = exists(name);
  } else if (equal_ignoring_case(word, "ERRORLEVEL")) {
    const std::string number(take_word(text));
    char* end = nullptr;
    const long level = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0') {
      complain(message::syntax_error);
      return false;
    }
    condition = errorLevel_ >= level;
  } else if (const std::size_t equals = word.find("=="); equals != std::string_view::npos) {
    condition = word.substr(0, equals) == word.substr(equals + 2);
  } else {
    complain(message::syntax_error);
    return false;
  }
  if (skip_blanks(text).empty()) {
    complain(message::syntax_error);
    return false;
  }
  return condition != negate ? dispatch(text) : true;
}

bool Shell::do_goto(const std::string& rest) {
  if (batches_.empty()) return true;
  std::string_view text = rest;
  std::string_view label = take_word(text);
  if (!label.empty() && label.front() == ':') label.remove_prefix(1);
  BatchFrame& frame = batches_.back();
  frame.offset = 0;
  std::string line;
  bool missing = false;
  while (next_batch_line(frame, line, missing)) {
    std::string_view candidate = skip_blanks(line);
    if (candidate.empty() || candidate.front() != ':') continue;
    candidate.remove_prefix(1);
    if (equal_ignoring_case(take_word(candidate), label)) return true;
  }
  complain(missing ? message::batch_missing : message::label_not_found);
  batches_.pop_back();
  return false;
}

bool Shell::do_exit(const std::string&) {
  exitRequested_ = true;
  return true;
}

}  // namespace mapbrowser

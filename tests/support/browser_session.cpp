#include "support/browser_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "browser/run_browser.h"
#include "console/key_codes.h"
#include "console/text_screen.h"
#include "host/posix/dos_folder.h"
#include "host/posix/process_environment.h"
#include "host/posix/process_starter.h"
#include "system/run.h"

namespace mapbrowser::testing {

namespace keys {
const std::string page_up = scan::extended_key(scan::page_up);
const std::string page_down = scan::extended_key(scan::page_down);
const std::string home = scan::extended_key(scan::home);
const std::string end = scan::extended_key(scan::end);
const std::string f1 = scan::extended_key(scan::f1);
const std::string up = scan::extended_key(scan::up);
const std::string down = scan::extended_key(scan::down);
const std::string left = scan::extended_key(scan::left);
const std::string right = scan::extended_key(scan::right);
const std::string esc = "\x1b";
const std::string enter = "\r";
}  // namespace keys

namespace {

// Stand-ins that anyone may read, so a run as another user finds them in the folder.
constexpr auto readable_program = std::filesystem::perms::owner_all |
                                  std::filesystem::perms::group_read |
                                  std::filesystem::perms::others_read;

// A keyboard that keeps a copy of the screen shown at every poll that finds a key.
class RecordingKeyboard : public Keyboard {
 public:
  RecordingKeyboard(Keyboard& keys, const MemoryDisplay& display, std::vector<std::string>& screens)
      : keys_(keys), display_(display), screens_(screens) {}
  PollStatus poll(std::string& key) override {
    const PollStatus status = keys_.poll(key);
    if (status == PollStatus::key) {
      const ScreenMemory& shown = display_.shown();
      screens_.emplace_back(shown.begin(), shown.end());
    }
    return status;
  }
  void wait() override { keys_.wait(); }
  void discard_pending() override { keys_.discard_pending(); }

 private:
  Keyboard& keys_;
  const MemoryDisplay& display_;
  std::vector<std::string>& screens_;
};

}  // namespace

void BrowserSession::write_file(const std::string& name, const std::string& content) {
  folder_.write(name, content);
}

void BrowserSession::write_sized_file(const std::string& name, std::int64_t size) {
  write_file(name);
  std::filesystem::resize_file(folder_ / name, static_cast<std::uintmax_t>(size));
}

void BrowserSession::write_program(const std::string& name, const std::string& body) {
  folder_.program(name, body);
}

bool BrowserSession::exists(const std::string& name) const {
  return folder_.exists(name);
}

std::string BrowserSession::read_file(const std::string& name) const {
  return folder_.read(name);
}

void BrowserSession::add_stand_in(const std::string& hostName) {
  folder_.program(hostName,
                  "{ printf '[%s]' \"$(basename \"$0\")\"; for a in \"$@\"; do printf '[%s]' "
                  "\"$a\"; done; echo; } >> calls.log\n",
                  readable_program);
}

std::vector<std::string> BrowserSession::calls() const {
  return lines_of(folder_.read("calls.log"));
}

void BrowserSession::record_command_lines() {
  comspec_ = folder_
                 .program(".comspec",
                          std::string("{ for a in \"$@\"; do printf '[%s]' \"$a\"; done; echo; } "
                                      ">> .comspec.log\n"
                                      "exec ") +
                              MAPSHELL_BINARY + " \"$@\"\n",
                          readable_program)
                 .string();
}

void BrowserSession::set_comspec(const std::string& path) {
  comspec_ = path;
}

void BrowserSession::copy_interpreter_into_folder() {
  const std::filesystem::path copy = folder_ / ".mapshell";
  std::filesystem::copy_file(MAPSHELL_BINARY, copy,
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(
      copy, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                std::filesystem::perms::others_exec);
  interpreter_ = copy.string();
}

void BrowserSession::use_listing(const std::string& listing) {
  write_file(".listing", listing);
  comspec_ = folder_
                 .program(".comspec",
                          std::string("if [ \"$2\" = 'dir /b *.map>dirlist.qzv' ]; then\n"
                                      "  cp .listing dirlist.qzv; exit 0\n"
                                      "fi\n"
                                      "exec ") +
                              MAPSHELL_BINARY + " \"$@\"\n",
                          readable_program)
                 .string();
}

std::vector<std::string> BrowserSession::command_lines() const {
  return lines_of(folder_.read(".comspec.log"));
}

void BrowserSession::keys(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) keyboard.add(key);
}

int BrowserSession::run() {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  if (comspec_.empty()) {
    ::unsetenv("COMSPEC");
  } else {
    ::setenv("COMSPEC", comspec_.c_str(), 1);
  }
  // The interpreter's output and messages go to a file instead of the test's own output.
  const int savedOutput = ::dup(STDOUT_FILENO);
  const int savedErrors = ::dup(STDERR_FILENO);
  const int outputFile =
      ::open((folder_ / ".output").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ::dup2(outputFile, STDOUT_FILENO);
  ::dup2(outputFile, STDERR_FILENO);
  ::close(outputFile);

  DosFolder dosFolder(folder_.string());
  ProcessStarter starter;
  const ProcessEnvironment environment;
  RecordingKeyboard recording(keyboard, display, screens);
  TextScreen screen(display);
  int status = -1;
  {
    BrowserRun run({screen, recording, dosFolder, starter, environment});
    run.defaultInterpreter = interpreter_;
    run.standardOutput = [this](std::string_view bytes) { report += bytes; };
    run.promptPause = std::chrono::milliseconds(0);
    status = run_browser(run);
    textStoreLeftInUse = run.text_store().in_use();
  }
  ::fflush(stdout);
  ::dup2(savedOutput, STDOUT_FILENO);
  ::dup2(savedErrors, STDERR_FILENO);
  ::close(savedOutput);
  ::close(savedErrors);
  ::unsetenv("COMSPEC");
  // A run as another user may not be allowed back into the test's own directory.
  std::error_code ignored;
  std::filesystem::current_path(before, ignored);
  commandOutput = folder_.read(".output");
  std::filesystem::remove(folder_ / ".output");
  return status;
}

std::uint8_t BrowserSession::character_at(int row, int column) const {
  return display.shown()[cell_offset(row, column)];
}

std::uint8_t BrowserSession::attribute_at(int row, int column) const {
  return display.shown()[cell_offset(row, column) + 1];
}

std::string BrowserSession::row_text(int row) const {
  std::string text;
  for (int column = 1; column <= screen_columns; ++column) {
    text += static_cast<char>(character_at(row, column));
  }
  return text;
}

std::string screen_row_text(const std::string& screen, int row) {
  std::string text;
  for (int column = 1; column <= screen_columns; ++column) {
    text += screen.at(static_cast<std::size_t>(cell_offset(row, column)));
  }
  return text;
}

unsigned screen_attribute(const std::string& screen, int row, int column) {
  return static_cast<unsigned char>(
      screen.at(static_cast<std::size_t>(cell_offset(row, column) + 1)));
}

}  // namespace mapbrowser::testing

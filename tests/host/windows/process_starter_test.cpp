// Starting programs with CreateProcessW: the arguments a real program reads, its directory and
// standard handles, its exit code, and what is reported for a program that cannot start.
#include "host/windows/process_starter.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/common/dos_folder_view.h"
#include "host/common/folder_note.h"
#include "host/common/process_starter.h"
#include "host/windows/wide_names.h"
#include "support/windows/temporary_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

// A null module asks for the path of the running executable itself, so the logger is found
// whatever the current directory is. The name is built from the returned length.
fs::path own_folder() {
  wchar_t path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(std::wstring(path, length)).parent_path();
}

// The stand-in program, built beside the test program.
std::string logger() {
  return narrow((own_folder() / L"argument_logger.exe").wstring());
}

// Each test gets a fresh folder and a view on it. Children take their settings from this process's
// environment, so the destructor removes the three logger entries; one left set would change what
// the logger does in the next test.
class ProcessesTest : public ::testing::Test {
 protected:
  ~ProcessesTest() override {
    ::SetEnvironmentVariableW(L"ARGUMENT_LOGGER_EXIT", nullptr);
    ::SetEnvironmentVariableW(L"ARGUMENT_LOGGER_READ", nullptr);
    ::SetEnvironmentVariableW(L"ARGUMENT_LOGGER_SHOW", nullptr);
  }

  // Runs the logger with its output in a file, and gives back what it wrote.
  std::string run_logged(const std::vector<std::string>& arguments,
                         WindowsStartOptions options = {}) {
    const fs::path log = folder / L"log.txt";
    // FALSE makes the handle one that children do not inherit, so the logger can write to the file
    // only if the starter itself passes the handle on.
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    const HANDLE output = ::CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &security,
                                        CREATE_ALWAYS, 0, nullptr);
    // The options are a copy: the caller's directory and input are kept, and only the output is
    // replaced.
    options.output = output;
    lastRun = run_windows_program(logger(), arguments, options);
    ::CloseHandle(output);
    return testing_support::file_text(log);
  }

  // What the logger wrote of the environment entry `shown` in the runs that `runs` starts with
  // the browser's starter, whose children write to this process's standard output.
  std::string entries_shown(const wchar_t* shown,
                            const std::function<void(CommandStarter&)>& runs) {
    ::SetEnvironmentVariableW(L"ARGUMENT_LOGGER_SHOW", shown);
    // The standard output handle belongs to the whole process, so it is swapped for these runs
    // only and then put back.
    const HANDLE saved = ::GetStdHandle(STD_OUTPUT_HANDLE);
    const fs::path log = folder / L"shown.txt";
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    const HANDLE output = ::CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &security,
                                        CREATE_ALWAYS, 0, nullptr);
    ::SetStdHandle(STD_OUTPUT_HANDLE, output);
    // Opened only now, so that the entries a test has set and the swapped output are in place
    // before the starter exists.
    const std::unique_ptr<CommandStarter> starter = open_process_starter(*view);
    // The children write through one open file and share its position, so their lines follow one
    // another in the order of the runs. Tests rely on this to tell the runs apart.
    runs(*starter);
    ::SetStdHandle(STD_OUTPUT_HANDLE, saved);
    ::CloseHandle(output);
    return testing_support::file_text(log);
  }

  // Order matters: the path comes from the temporary folder and the view from the path.
  // Destruction goes the other way, so the view is gone before the folder object.
  testing_support::TemporaryFolder temporary{L"processes"};
  fs::path folder = temporary.path();
  const std::unique_ptr<DosFolderView> view = open_folder_view(narrow(folder.wstring()));
  WindowsProgramRun lastRun;
};

TEST_F(ProcessesTest, TheProgramReadsExactlyItsArguments) {
  const std::vector<std::string> arguments = {"-map",
                                              "",
                                              "two words",
                                              "say \"hi\"",
                                              "trailing\\",
                                              "back\\\"quote",
                                              "C:\\Game Folder\\",
                                              "caf\xc3\xa9.map",
                                              "%PATH%&|<>^"};
  std::string expected;
  // Joined into one text, so the search below also demands the order and that nothing comes
  // between two arguments.
  for (const std::string& argument : arguments) expected += "argument: " + argument + "\n";
  const std::string log = run_logged(arguments);
  EXPECT_EQ(lastRun.startError, 0u);
  EXPECT_NE(log.find(expected), std::string::npos) << log;
}

TEST_F(ProcessesTest, DirectoryAndInput) {
  const fs::path input = folder / L"input.txt";
  // The unnamed stream closes at the end of the statement, so the five bytes are in the file
  // before it is opened for reading.
  std::ofstream(input, std::ios::binary) << "12345";
  const HANDLE inputHandle = ::CreateFileW(input.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr);
  ::SetEnvironmentVariableW(L"ARGUMENT_LOGGER_READ", L"1");
  WindowsStartOptions options;
  options.directory = narrow(folder.wstring());
  options.input = inputHandle;
  const std::string log = run_logged({}, options);
  ::CloseHandle(inputHandle);
  EXPECT_NE(log.find("directory: " + narrow(folder.wstring())), std::string::npos) << log;
  EXPECT_NE(log.find("input: 5\n"), std::string::npos) << log;
}

TEST_F(ProcessesTest, ExitCodesComeBackWhole) {
  // 9009 does not fit in a byte: cut to eight bits it would come back as 49.
  for (const wchar_t* code : {L"0", L"3", L"255", L"9009"}) {
    ::SetEnvironmentVariableW(L"ARGUMENT_LOGGER_EXIT", code);
    run_logged({});
    EXPECT_EQ(lastRun.startError, 0u);
    EXPECT_EQ(lastRun.exitCode, std::wcstoul(code, nullptr, 10)) << code;
  }
}

TEST_F(ProcessesTest, TheStarterTellsWhatCouldNotStart) {
  // The name ends in .exe but the content is no program image, so the file exists and still cannot
  // start.
  std::ofstream(folder / L"text.exe") << "not a program\r\n";
  fs::create_directories(folder / L"folder.exe");
  struct Case {
    std::string program;
    StartOutcome outcome;
  };
  const Case cases[] = {
      {logger(), StartOutcome::started},
      {narrow((folder / L"missing.exe").wstring()), StartOutcome::cannot_start},
      {narrow((folder / L"text.exe").wstring()), StartOutcome::cannot_start},
      {narrow((folder / L"folder.exe").wstring()), StartOutcome::cannot_start},
      {"", StartOutcome::cannot_start},
  };
  const std::unique_ptr<CommandStarter> starter = open_process_starter(*view);
  for (const Case& c : cases) {
    // The outcome must not depend on the kind of command, so each program is tried as both.
    for (CommandKind kind : {CommandKind::launch, CommandKind::folder_work}) {
      EXPECT_EQ(starter->run_program(c.program, {}, {kind}).outcome, c.outcome) << c.program;
    }
  }
}

TEST_F(ProcessesTest, FolderWorkReadsNothing) {
  // The browser's own commands never wait for a key: their input is the null device.
  ::SetEnvironmentVariableW(L"ARGUMENT_LOGGER_READ", L"1");
  ::SetEnvironmentVariableW(L"ARGUMENT_LOGGER_EXIT", L"7");
  const std::unique_ptr<CommandStarter> starter = open_process_starter(*view);
  // The logger reads its input to the end before it exits, so an input that stayed open would hold
  // up this call. Here the first read gets nothing and the logger goes on to exit with 7. It
  // merely lists "/C" and "dir" as arguments.
  const CommandRun run = starter->run_program(logger(), {"/C", "dir"}, {CommandKind::folder_work});
  EXPECT_EQ(run.outcome, StartOutcome::started);
  EXPECT_EQ(run.exitStatus, 7);
}

TEST_F(ProcessesTest, FolderWorkAloneIsMarkedAsSuch) {
  // The launch comes second, so a mark left behind by the folder work would show in it.
  const std::string text = entries_shown(folder_work_marker, [](CommandStarter& starter) {
    starter.run_program(logger(), {}, {CommandKind::folder_work});
    starter.run_program(logger(), {}, {CommandKind::launch});
  });
  const std::string marker = narrow(folder_work_marker);
  EXPECT_NE(text.find(marker + "=1\n"), std::string::npos) << text;
  EXPECT_NE(text.find(marker + " unset\n"), std::string::npos) << text;
  // The browser keeps no mark of its own.
  EXPECT_EQ(::GetEnvironmentVariableW(folder_work_marker, nullptr, 0), 0u);
}

// The view's folder note reaches a launch of our own interpreter alone: another interpreter
// would hand it on to the game, and the browser's folder work is no launch.
TEST_F(ProcessesTest, TheFolderNoteGoesToALaunchOfOurOwnInterpreterAlone) {
  const std::wstring entry = widen(folder_note_entry);
  const std::string text = entries_shown(entry.c_str(), [this](CommandStarter& starter) {
    const StartRequest ownLaunch{CommandKind::launch, true};
    starter.run_program(logger(), {}, ownLaunch);  // nothing opened yet: nothing to note
    std::ofstream(folder / L"e1l1.map") << "map";
    // A failed ASSERT leaves only the lambda; the test then stops at the count of five below.
    ASSERT_TRUE(view->open_for_reading("C:\\E1L1.MAP").file);
    // With the launch before the map was opened, these make five runs. Our own launch comes again
    // at the end to show that the two requests without a note do not use it up.
    for (const StartRequest& request : {ownLaunch, StartRequest{CommandKind::launch, false},
                                        StartRequest{CommandKind::folder_work, true}, ownLaunch}) {
      starter.run_program(logger(), {}, request);
    }
  });
  const std::string name = narrow(entry);
  std::vector<std::string> shown;
  // Takes what follows the name on its line, passing over the logger's other lines. With a
  // four-letter name at 10 and the line's end at 18, the length is 18 - 10 - 4 = 4, as in "=abc".
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    shown.push_back(text.substr(at + name.size(), text.find('\n', at) - at - name.size()));
  }
  ASSERT_EQ(shown.size(), 5u) << text;
  EXPECT_EQ(shown[0], " unset");
  // Runs 1 and 4 are our own launches after the map was opened; 2 went to another interpreter and
  // 3 was folder work.
  for (const std::size_t noted : {1u, 4u}) {
    ASSERT_TRUE(shown[noted].starts_with("=")) << shown[noted];
    const std::optional<FolderNote> note = read_folder_note(shown[noted].substr(1));
    ASSERT_TRUE(note) << shown[noted];
    EXPECT_EQ(note->shortName, "E1L1.MAP");
    EXPECT_EQ(note->hostName, "e1l1.map");
  }
  EXPECT_EQ(shown[2], " unset");
  EXPECT_EQ(shown[3], " unset");
  // Without a buffer the call returns the size needed, terminator included, so even an empty entry
  // would give 1; 0 means there is none.
  EXPECT_EQ(::GetEnvironmentVariableW(entry.c_str(), nullptr, 0), 0u);
}

TEST_F(ProcessesTest, EntriesOfTheBrowsersOwnInheritedFromTheStartReachNoChild) {
  // Both entries are set before entries_shown opens its starter, as if the browser had been
  // started with them.
  for (const std::wstring& entry : {widen(folder_note_entry), std::wstring(folder_work_marker)}) {
    ::SetEnvironmentVariableW(entry.c_str(), L"inherited");
    const std::string text = entries_shown(entry.c_str(), [](CommandStarter& starter) {
      starter.run_program(logger(), {}, {CommandKind::launch});
    });
    EXPECT_NE(text.find(narrow(entry) + " unset\n"), std::string::npos) << text;
    // The entry must be gone from this process too, not just withheld from the child.
    EXPECT_EQ(::GetEnvironmentVariableW(entry.c_str(), nullptr, 0), 0u);
  }
}

}  // namespace
}  // namespace mapbrowser

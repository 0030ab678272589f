// run_command with real child processes: the interpreter named by COMSPEC, or the default one,
// receives the command text as it was given, and the screen is lent to it and taken back.
#include "system/commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/failure.h"
#include "console/memory_display.h"
#include "host/common/process_starter.h"
#include "host/posix/process_environment.h"
#include "support/kept_variable.h"
#include "support/program_stop.h"
#include "support/temp_folder.h"
#include "system/command_starter.h"
#include "system/interpreter_status.h"
#include "system/program_end.h"
#include "system/run.h"

namespace mapbrowser {
namespace {

using testing::stop_status;

namespace fs = std::filesystem;

// Each test calls run_command on a Run wired to real parts (a screen on a memory display, the
// process starter, the process environment), then reads what the interpreter script left in the
// folder. Tests swap a single part, such as the starter or the settings, and keep the rest.
class CommandsTest : public ::testing::Test {
 protected:
  CommandsTest() : screen(display) {
    recorder = write_recorder("record.sh", "record");
    setenv("COMSPEC", recorder.c_str(), 1);
    // A variable that only this process sets: the script can print "mark=inherited" only if the
    // child was given the parent's environment.
    setenv("MAPBROWSER_TEST_MARK", "inherited", 1);
    screen.open_screen();
    run.screen = &screen;
    run.starter = starter.get();
    run.environment = &environment;
    // What the run writes to standard output is gathered in report, where a test can look for an
    // error message.
    run.standardOutput = [this](std::string_view bytes) { report += bytes; };
  }
  // Both names are cleared after every test, including the lower-case comspec that only one test
  // sets, so that no later test inherits them.
  ~CommandsTest() override {
    unsetenv("MAPBROWSER_TEST_MARK");
    unsetenv("comspec");
  }

  // A stand-in interpreter that writes its arguments, one a line, its directory and an
  // inherited variable into `output`.
  std::string write_recorder(const std::string& name, const std::string& output) {
    // The quoted "$@" keeps blanks inside an argument and the angle brackets make trailing ones
    // visible. The output is opened with ">", so a record holds the last run alone. The script
    // uses only what the shell has built in, so it also works when a test empties PATH.
    return folder
        .program(name,
                 "{ echo \"count=$#\"; for a in \"$@\"; do echo \"<$a>\"; done\n"
                 "  echo \"dir=$(pwd)\"; echo \"mark=$MAPBROWSER_TEST_MARK\"; } > '" +
                     (folder / output).string() + "'\n")
        .string();
  }

  std::string recorded(const std::string& output = "record") const { return folder.read(output); }

  // Must match the script of write_recorder line for line. For no arguments it gives "count=0"
  // followed directly by the directory, which is the test process's own: the child has to start in
  // the current folder, not in the folder of the script.
  static std::string expected_record(std::initializer_list<std::string> arguments) {
    std::string text = "count=" + std::to_string(arguments.size()) + "\n";
    for (const std::string& argument : arguments) text += "<" + argument + ">\n";
    return text + "dir=" + fs::current_path().string() + "\nmark=inherited\n";
  }

  testing::TempFolder folder{"mapbrowser-commands"};
  testing::KeptVariable keptComspec{"COMSPEC"};
  std::string recorder;
  MemoryDisplay display;
  TextScreen screen;
  // The order of these members matters: the view is opened on the folder and the starter is built
  // from the view, so each must be declared after what it uses.
  const std::unique_ptr<DosFolderView> view = open_folder_view(folder.string());
  const std::unique_ptr<CommandStarter> starter = open_process_starter(*view);
  ProcessEnvironment environment;
  std::string report;
  // Holds plain pointers to the screen, the starter and the environment above; declared last, it
  // is destroyed before them.
  mapbrowser::Run run;
};

TEST_F(CommandsTest, InterpreterGetsTheTextUnchanged) {
  const std::string launch = " SW -map E1L1.MAP    ";
  // 123 letters and a blank make 124 bytes, the longest text accepted; the blank at the end would
  // reveal any trimming.
  const std::string longest = std::string(123, 'x') + " ";
  struct Case {
    std::string text;
    std::string record;
  };
  // An empty text starts the interpreter with no arguments at all, not with "/C" and an empty
  // string.
  const Case cases[] = {
      {launch, expected_record({"/C", launch})},
      {"dir /b *.map>dirlist.qzv", expected_record({"/C", "dir /b *.map>dirlist.qzv"})},
      {"", expected_record({})},
      {longest, expected_record({"/C", longest})},
  };
  for (const Case& c : cases) {
    // Without this, a run that started nothing would pass on the record of the case before.
    fs::remove(folder / "record");
    run_command(run, c.text);
    EXPECT_EQ(recorded(), c.record) << '"' << c.text << '"';
  }
  // One lending of the screen for each of the four cases, and the last one has been taken back.
  EXPECT_EQ(display.commands(), 4);
  EXPECT_FALSE(display.released());
}

TEST_F(CommandsTest, TextOver124BytesIsRefusedBeforeAnythingRuns) {
  // stop_status gives the status with which the call stopped the program, or went_on when it
  // returned normally.
  EXPECT_EQ(stop_status([this] { run_command(run, std::string(125, 'x')); }), 5);
  EXPECT_FALSE(fs::exists(folder / "record"));
  // The length is checked before the screen is lent, so the display saw no command.
  EXPECT_EQ(display.commands(), 0);
  EXPECT_NE(report.find("Illegal function call"), std::string::npos);
}

TEST_F(CommandsTest, InterpreterThatCannotStart) {
  const fs::path plain = folder / "plain";
  testing::write_file(plain, "#!/bin/sh\n");
  // Three ways to fail: a path where nothing exists, a script that nothing here makes executable,
  // and a directory.
  for (const fs::path& comspec : {folder / "missing", plain, folder.path()}) {
    setenv("COMSPEC", comspec.c_str(), 1);
    const int before = display.commands();
    EXPECT_EQ(stop_status([this] { run_command(run, "dir"); }), 5) << comspec;
    // The screen was lent and taken back all the same.
    EXPECT_EQ(display.commands(), before + 1) << comspec;
    EXPECT_FALSE(display.released());
  }
}

TEST_F(CommandsTest, WithoutComspecTheDefaultInterpreterRuns) {
  unsetenv("COMSPEC");
  // Only the exact upper-case name counts.
  setenv("comspec", (folder / "missing").c_str(), 1);
  run.settings.defaultInterpreter = write_recorder("mapshell", "default-record");
  run_command(run, "REN newboard.map newboard.qzv");
  EXPECT_EQ(recorded("default-record"), expected_record({"/C", "REN newboard.map newboard.qzv"}));
}

TEST_F(CommandsTest, TheRunNamesTheEntryThatNamesTheInterpreter) {
  // As on Windows, where COMSPEC is the system's: it is not asked, the run's own entry is.
  run.settings.interpreterEntry = "MAPBROWSER_COMSPEC";
  run.settings.defaultInterpreter = write_recorder("mapshell", "default-record");
  run_command(run, "dir");
  EXPECT_EQ(recorded("default-record"), expected_record({"/C", "dir"}));
  // COMSPEC still names the recorder from the constructor, so an empty record shows that it was
  // not consulted.
  EXPECT_EQ(recorded(), "");
  setenv("MAPBROWSER_COMSPEC", write_recorder("chosen", "chosen-record").c_str(), 1);
  run_command(run, "del dirlist.qzv");
  unsetenv("MAPBROWSER_COMSPEC");
  EXPECT_EQ(recorded("chosen-record"), expected_record({"/C", "del dirlist.qzv"}));
  EXPECT_EQ(recorded(), "");
}

TEST_F(CommandsTest, ABareInterpreterNameComesFromThePathAndNeverFromTheMapFolder) {
  // A map pack may bring a program of the interpreter's name; the map folder is the current one.
  const testing::KeptVariable keptPath("PATH");
  const fs::path maps = folder / "maps";
  const fs::path bin = folder / "bin";
  fs::create_directories(maps);
  fs::create_directories(bin);
  testing::write_file(maps / "COMMAND.COM",
                      "#!/bin/sh\n: > '" + (folder / "decoy").string() + "'\n");
  // The decoy must be executable, or it would be passed over for that reason and the test would
  // prove nothing.
  fs::permissions(maps / "COMMAND.COM", fs::perms::owner_all);
  // The script carries the full path of its record, so it writes to the same place after the move.
  fs::rename(write_recorder("COMMAND.COM", "record"), bin / "COMMAND.COM");
  const fs::path before = fs::current_path();
  fs::current_path(maps);
  run.settings.defaultInterpreter = write_recorder("mapshell", "default-record");
  struct Case {
    const char* comspec;
    std::string path;
    const char* ran;  // what the interpreter that ran wrote; null: none could start
  };
  // An empty PATH entry and "." both mean the current folder, which is maps, where the decoy lies.
  // In the second case these and the relative "maps" are skipped and the copy in bin runs; with
  // ":." alone nothing is left to run, and the command stops with 5.
  const Case cases[] = {
      {"COMMAND.COM", bin.string(), "record"},
      {"COMMAND.COM", ":.:maps:" + bin.string(), "record"},
      {"COMMAND.COM", ":.", nullptr},
      {"COMMAND.COM", "", nullptr},
      {"./COMMAND.COM", bin.string(), "decoy"},  // a path is taken as it is given
      {"", bin.string(), "default-record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.comspec) + " on PATH=" + c.path);
    const char* outputs[] = {"record", "default-record", "decoy"};
    for (const char* output : outputs) fs::remove(folder / output);
    setenv("COMSPEC", c.comspec, 1);
    setenv("PATH", c.path.c_str(), 1);
    EXPECT_EQ(stop_status([this] { run_command(run, "dir /b *.map>dirlist.qzv"); }),
              c.ran != nullptr ? testing::went_on : 5);
    // Exactly the expected output may exist; when ran is null, none may, the decoy's included.
    for (const char* output : outputs) {
      EXPECT_EQ(fs::exists(folder / output), c.ran != nullptr && std::string_view(c.ran) == output)
          << output;
    }
  }
  // The checks in the loop are EXPECTs, which do not leave the test, so a failed one still gets
  // here and the next test starts in the original folder.
  fs::current_path(before);
}

TEST_F(CommandsTest, StarterOutcomesBecomeErrors) {
  // Starts no process, so an outcome such as out_of_memory can be produced at will.
  struct FixedStarter : CommandStarter {
    StartOutcome outcome;
    CommandRun run_program(const std::string&, const std::vector<std::string>&,
                           const StartRequest&) override {
      return {outcome};
    }
  } fixed;
  run.starter = &fixed;
  struct Case {
    StartOutcome outcome;
    int error;
  };
  for (const Case& c :
       {Case{StartOutcome::started, testing::went_on}, Case{StartOutcome::out_of_memory, 7},
        Case{StartOutcome::cannot_start, 5}}) {
    fixed.outcome = c.outcome;
    EXPECT_EQ(stop_status([this] { run_command(run, "x"); }), c.error);
  }
}

// Only the starter may tell our own interpreter what no other program gets (the folder note);
// it learns which interpreter it starts from the run's choice.
TEST_F(CommandsTest, TheStarterIsToldWhetherTheInterpreterIsOurOwn) {
  struct Recording : CommandStarter {
    std::vector<StartRequest> requests;
    CommandRun run_program(const std::string&, const std::vector<std::string>&,
                           const StartRequest& request) override {
      requests.push_back(request);
      return {};
    }
  } recording;
  run.starter = &recording;
  run.settings.defaultInterpreter = "/opt/mapbrowser/mapshell";
  struct Case {
    const char* entry;  // COMSPEC, or null for none
    bool own;
  };
  // An entry that spells out the default interpreter's path counts as our own, just like a missing
  // or empty one.
  for (const Case& c : {Case{nullptr, true}, Case{"", true}, Case{"/opt/mapbrowser/mapshell", true},
                        Case{"/bin/sh", false}}) {
    SCOPED_TRACE(c.entry == nullptr ? "no entry" : c.entry);
    if (c.entry == nullptr) {
      unsetenv("COMSPEC");
    } else {
      setenv("COMSPEC", c.entry, 1);
    }
    recording.requests.clear();
    run_command(run, "x", CommandKind::launch);
    run_command(run, "x", CommandKind::folder_work);
    // An ASSERT, because the lines below index both requests.
    ASSERT_EQ(recording.requests.size(), 2u);
    EXPECT_EQ(recording.requests[0].kind, CommandKind::launch);
    EXPECT_EQ(recording.requests[1].kind, CommandKind::folder_work);
    EXPECT_EQ(recording.requests[0].ownInterpreter, c.own);
    EXPECT_EQ(recording.requests[1].ownInterpreter, c.own);
  }
}

// The browser's own folder work runs in its library when no entry names an interpreter (none,
// or an empty one); an entry that names one, even the browser's own mapshell, and every launch
// start a process. Either way the screen is lent, and the library's status is the command's.
TEST_F(CommandsTest, FolderWorkRunsInTheLibraryOnlyWhenNoEntryNamesAnInterpreter) {
  struct Library : InProcessInterpreter {
    std::vector<std::string> commands;
    CommandRun run_folder_work(std::string_view text) override {
      commands.emplace_back(text);
      // A status other than 0, so that the check below can tell it was passed on and not replaced
      // by a default.
      return {StartOutcome::started, 3};
    }
  } library;
  run.inProcessInterpreter = &library;
  run.settings.defaultInterpreter = write_recorder("mapshell", "default-record");
  struct Case {
    const char* entry;  // COMSPEC, or null for none
    CommandKind kind;
    bool inLibrary;
  };
  // The two entries that name a program differ in whose it is: "mapshell" stands for the default
  // interpreter's own path, "chosen" for another script. Neither may reach the library.
  const Case cases[] = {
      {nullptr, CommandKind::folder_work, true},     {"", CommandKind::folder_work, true},
      {"mapshell", CommandKind::folder_work, false}, {"chosen", CommandKind::folder_work, false},
      {nullptr, CommandKind::launch, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry == nullptr ? "no entry" : c.entry) +
                 (c.kind == CommandKind::launch ? ", a launch" : ", folder work"));
    library.commands.clear();
    fs::remove(folder / "default-record");
    fs::remove(folder / "chosen-record");
    if (c.entry == nullptr) {
      unsetenv("COMSPEC");
    } else if (std::string(c.entry).empty()) {
      setenv("COMSPEC", "", 1);
    } else if (std::string(c.entry) == "mapshell") {
      setenv("COMSPEC", run.settings.defaultInterpreter.c_str(), 1);
    } else {
      setenv("COMSPEC", write_recorder("chosen", "chosen-record").c_str(), 1);
    }
    const int before = display.commands();
    const int status = run_command(run, "del dirlist.qzv", c.kind);
    EXPECT_EQ(display.commands(), before + 1);
    EXPECT_EQ(library.commands, c.inLibrary ? std::vector<std::string>{"del dirlist.qzv"}
                                            : std::vector<std::string>{});
    if (c.inLibrary) {
      EXPECT_EQ(status, interpreter_status::output_cut_short);
    }
    // The counterpart of the library check: when the library did the work no script may have run,
    // and otherwise one of the two must have.
    EXPECT_EQ(fs::exists(folder / "default-record") || fs::exists(folder / "chosen-record"),
              !c.inLibrary);
  }
}

TEST_F(CommandsTest, RunsWithoutAScreen) {
  // With no screen there is nothing to lend or take back, yet the command still has to reach the
  // interpreter.
  run.screen = nullptr;
  run_command(run, "x");
  EXPECT_EQ(recorded(), expected_record({"/C", "x"}));
}

}  // namespace
}  // namespace mapbrowser

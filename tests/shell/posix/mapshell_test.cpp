// mapshell as the browser runs it: the real program in a temporary map folder, with stand-in
// programs (small shell scripts) that record the arguments they were started with.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "host/common/dos_folder_view.h"
#include "shell/wildcard.h"
#include "support/listed_short_name.h"
#include "support/mapshell_run.h"
#include "support/temp_folder.h"
#include "system/files.h"
#include "system/folder_view.h"
#include "system/interpreter_status.h"
#include "system/run.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

using ShellRun = testing::MapshellRun;
using testing::read_file;
using testing::write_file;
using testing::write_program;

// Each test gets a fresh tree: base_ holds the map folder and a bin folder that run() puts on the
// PATH. The recorders' logs and the run's scratch folder lie in base_, outside the map folder, so
// they turn up neither in a listing nor in hosts().
class MapshellTest : public ::testing::Test {
 protected:
  // A program that appends one line per argument, in brackets, to <base>/<log>.
  void make_recorder(const fs::path& path, const std::string& log) {
    // The brackets show where one argument ends and the next begins, so a name with blanks or a
    // line break can be told from two arguments. The log is appended to: several runs add up in
    // it, and a test that wants one run's arguments removes it first.
    write_program(path, "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> '" +
                            (base_ / log).string() + "'\n");
  }
  std::vector<std::string> hosts() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename());
    // directory_iterator gives no fixed order. Sorted by bytes, capitals come before small
    // letters, so an expected list has NEWBOARD.MAP ahead of newboard.map.
    std::sort(names.begin(), names.end());
    return names;
  }

  // mapshell started as the browser starts it: "/C" and the text, in the map folder.
  ShellRun run(const std::vector<std::string>& arguments, const std::string& input = "") {
    testing::MapshellStart start;
    start.arguments = arguments;
    start.folder = folder_;
    start.scratch = base_.path();
    start.environment = {"PATH=" + bin_.string() + ":/usr/bin:/bin"};
    start.input = input;
    return testing::run_mapshell(start);
  }
  ShellRun command(const std::string& text) { return run({"/C", text}); }

  // The view is opened anew at each call, so the answer fits the files there now. Ask after
  // writing the files: a name's alias can depend on its neighbours.
  std::string short_name_of(const std::string& host) {
    const auto fresh = open_folder_view(folder_.string());
    return testing::listed_short_name(*fresh, host);
  }

  // Must stay the first member: folder_ and bin_ are made by calls on base_, and members are
  // initialised in the order they are declared.
  testing::TempFolder base_{"mapshell"};
  fs::path folder_ = base_.folder("maps");
  fs::path bin_ = base_.folder("bin");
};

TEST_F(MapshellTest, ListsMapsIntoTheListFileWithCrLf) {
  // The first two names already have the 8.3 shape and are listed in capitals; the third is too
  // long and gets an alias. The dot file is left out though it ends in .map.
  for (const char* name :
       {"e1l1.map", "E2L2.MAP", "my_big_remake_v2.map", "notes.txt", ".dot.map"}) {
    write_file(folder_ / name);
  }
  fs::create_directory(folder_ / "sub");
  const ShellRun result = command("dir /b *.map>dirlist.qzv");
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(read_file(folder_ / "dirlist.qzv"),
            "E1L1.MAP\r\nE2L2.MAP\r\n" + short_name_of("my_big_remake_v2.map") + "\r\n");
}

// A bare listing by a pattern lists what the whole listing holds that the pattern matches, in
// its order: with case twins, names that need aliases, names an alias gives the extension of
// another, and the list file that the listing itself creates.
TEST_F(MapshellTest, BareListingsAreTheWholeListingMatchedByThePattern) {
  for (const char* name : {"e1l1.map",
                           "E1L1.map",
                           "e1L1.MAP",
                           "E1L1.MAP",
                           "my_big_remake_v2.map",
                           "my_big_remake_v3.map",
                           "castle_of_doom.MAP",
                           "ab~1.map",
                           "a.b.map",
                           "x.mapx",
                           "-dash.map",
                           "{x}.map",
                           "a`b.map",
                           "foo.m-a-p",
                           "foo.ma",
                           "bar.mapfile",
                           "noext",
                           "NAME.",
                           "e1l1.m$p",
                           ".hidden.map",
                           "z.Map",
                           "zz.txt",
                           "mapbig.map.map"}) {
    write_file(folder_ / name);
  }
  fs::create_directory(folder_ / "sub.map");
  // The list file stays from one pattern to the next, so the first round creates it and the later
  // ones overwrite it. A pattern such as *.* matches the list file too.
  for (const std::string pattern : {"*.map", "*.MAP", "*.*", "*", "e*.map", "*.m?p", "*.", "?.*"}) {
    SCOPED_TRACE(pattern);
    const ShellRun result = command("dir /b " + pattern + ">dirlist.qzv");
    // A listing that finds nothing exits with 1, so the folder must hold a match for each pattern,
    // as z.Map is for "?.*".
    ASSERT_EQ(result.status, 0) << result.errors;
    // Opened after the command, so that this view sees the list file as the shell's listing did.
    const auto fresh = open_folder_view(folder_.string());
    std::vector<DosEntry> whole;
    ASSERT_EQ(fresh->list("C:\\", whole), 0);
    std::string expected;
    for (const DosEntry& entry : whole) {
      // The pattern is held against the short name, not the host name: a long extension counts as
      // what its alias makes of it.
      if (matches_wildcard(pattern, entry.shortName)) expected += entry.shortName + "\r\n";
    }
    EXPECT_EQ(read_file(folder_ / "dirlist.qzv"), expected);
  }
}

// The redirection creates its file before the search has found anything, so the browser meets an
// empty list, not a missing one. The message goes to the error stream and can't be read as a file
// name.
TEST_F(MapshellTest, AnEmptyListingLeavesAnEmptyListFile) {
  const ShellRun result = command("dir /b *.map>dirlist.qzv");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "File not found\r\n");
  EXPECT_EQ(read_file(folder_ / "dirlist.qzv"), "");
}

TEST_F(MapshellTest, EveryListedNameOpensAgain) {
  const char* names[] = {"e1l1.map",        "E1L1.MAP",
                         "E1l1.Map",        "my_big_remake_v2.map",
                         "my big.map",      "a;touch X.map",
                         "$(touch X).map",  "it's \"quoted\".map",
                         "line\nbreak.map", "-rf.map",
                         "caf\xc3\xa9.map", "bad\xff.map",
                         "two.dots.map",    "UPPER_LONG_NAME.MAP"};
  // Each file holds its own name, so what is read back tells which file a listed name opened.
  for (const char* name : names) write_file(folder_ / name, name);
  ASSERT_EQ(command("dir /b *.map>dirlist.qzv").status, 0);

  std::istringstream list(read_file(folder_ / "dirlist.qzv"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(list, line);) {
    // getline cuts at the line feed and leaves the carriage return. If line\nbreak.map were listed
    // raw, its first half would end without one and fail here.
    ASSERT_TRUE(line.ends_with("\r"));
    line.pop_back();
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), std::size(names));

  // Each line, padded to the 12 characters the browser reads back, opens the file it names,
  // through the view and through the browser's own file services.
  const auto folder = open_folder_view(folder_.string());
  mapbrowser::Run run;
  run.folder = folder.get();
  std::set<std::string> contents;
  for (const std::string& line : lines) {
    ASSERT_LE(line.size(), 12u);
    // E1L1.MAP has 8 characters and gets 4 blanks; normalise must take the padded form.
    const std::string slot = line + std::string(12 - line.size(), ' ');
    const NormalisedName normalised = folder->normalise(slot);
    ASSERT_EQ(normalised.error, 0) << line;
    OpenOutcome opened = folder->open_for_reading(normalised.path);
    ASSERT_TRUE(opened.file) << line;
    // Longer than the longest name in the table, so one read can hold a file's whole content.
    std::string content(64, '\0');
    int error = 0;
    content.resize(
        static_cast<std::size_t>(opened.file->read(content.data(), content.size(), error)));
    contents.insert(content);

    open_input(run, slot, 2);
    EXPECT_EQ(file_length(run, 2), static_cast<std::int32_t>(content.size())) << line;
    // The next line opens channel 2 again, so it is closed in each round.
    close_channel(run, 2);
  }
  EXPECT_EQ(contents.size(), std::size(names));  // every line named a different file
  // Had a shell expanded $(touch X).map, a file X would be left in the map folder.
  EXPECT_FALSE(fs::exists(folder_ / "X"));
  EXPECT_FALSE(fs::exists(folder_ / "X).map"));
}

TEST_F(MapshellTest, HideAndRestoreKeepTheHostName) {
  for (const char* name : {"newboard.map", "NEWBOARD.MAP"}) {
    SCOPED_TRACE(name);
    // Starts each round with an empty folder, so that a file of the first spelling can't stand
    // beside the second as its case twin.
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    write_file(folder_ / name, "board");
    EXPECT_EQ(command("REN newboard.map newboard.qzv").status, 0);
    // The condition holds because the first REN took the name away. NEWBOARD.MAP becomes
    // NEWBOARD.QZV and then NEWBOARD.MAP again: the new name follows the letter case of the old
    // one, not that of the command.
    EXPECT_EQ(command("IF NOT EXIST newboard.map REN newboard.qzv newboard.map").status, 0);
    EXPECT_EQ(hosts(), std::vector<std::string>{name});
    EXPECT_EQ(read_file(folder_ / name), "board");
  }
}

TEST_F(MapshellTest, RenameTakesTheCaseTwinSpelledAsGiven) {
  struct Step {
    const char* command;
    int status;
    std::vector<std::string> hosts;
  };
  // The steps build on each other: each one starts from the files the step before left. A refused
  // step must leave the folder as it was, so its list repeats the previous one.
  const auto take_steps = [this](const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      const ShellRun run = command(step.command);
      EXPECT_EQ(run.status, step.status) << step.command;
      if (step.status != 0) {
        EXPECT_EQ(run.errors, "Duplicate file name or file not found\r\n") << step.command;
      }
      EXPECT_EQ(hosts(), step.hosts) << step.command;
    }
  };
  // newboard.map beside NEWBOARD.MAP: a name given exactly as a twin's own is that twin, and the
  // name given back exactly lets the file return beside its twin. Spelled otherwise, the 8.3
  // name is the first twin's and taken, as DOS has it.
  write_file(folder_ / "newboard.map", "editor's");
  write_file(folder_ / "NEWBOARD.MAP", "other");
  // The two twins take different spellings from the same newboard.qzv: newboard.map becomes
  // newboard.qzv, NEWBOARD.MAP becomes NEWBOARD.QZV.
  take_steps({
      {"REN newboard.map newboard.qzv", 0, {"NEWBOARD.MAP", "newboard.qzv"}},
      {"REN newboard.qzv NEWBOARD.MAP", 1, {"NEWBOARD.MAP", "newboard.qzv"}},
      {"REN newboard.qzv Newboard.map", 1, {"NEWBOARD.MAP", "newboard.qzv"}},
      {"REN newboard.qzv newboard.map", 0, {"NEWBOARD.MAP", "newboard.map"}},
      // The twin's own name is taken, whoever asks for it.
      {"REN NEWBOARD.MAP newboard.map", 1, {"NEWBOARD.MAP", "newboard.map"}},
      {"REN NEWBOARD.MAP newboard.qzv", 0, {"NEWBOARD.QZV", "newboard.map"}},
      {"REN newboard.qzv newboard.map", 1, {"NEWBOARD.QZV", "newboard.map"}},
  });
  // The names alone would look the same had the twins changed places; the content shows that the
  // editor's file came back.
  EXPECT_EQ(read_file(folder_ / "newboard.map"), "editor's");
  // NEWBOARD.map beside newboard.MAP, neither spelled as given: renamed, the first would leave
  // its 8.3 name to the other, and REN newboard.qzv newboard.map could not bring it back. Its
  // own spelling renames it, and its own spelling given back returns it beside its twin.
  fs::remove(folder_ / "newboard.map");
  fs::remove(folder_ / "NEWBOARD.QZV");
  write_file(folder_ / "NEWBOARD.map", "first");
  write_file(folder_ / "newboard.MAP", "second");
  // Base and extension keep their letter case separately: NEWBOARD.map turns into NEWBOARD.qzv.
  take_steps({
      {"REN newboard.map newboard.qzv", 1, {"NEWBOARD.map", "newboard.MAP"}},
      {"REN NEWBOARD.MAP newboard.qzv", 1, {"NEWBOARD.map", "newboard.MAP"}},
      {"REN NEWBOARD.map newboard.qzv", 0, {"NEWBOARD.qzv", "newboard.MAP"}},
      {"REN newboard.qzv newboard.map", 1, {"NEWBOARD.qzv", "newboard.MAP"}},
      {"REN newboard.qzv NEWBOARD.map", 0, {"NEWBOARD.map", "newboard.MAP"}},
  });
  EXPECT_EQ(read_file(folder_ / "NEWBOARD.map"), "first");
}

TEST_F(MapshellTest, RenameNeverOverwrites) {
  write_file(folder_ / "newboard.map", "new");
  write_file(folder_ / "newboard.qzv", "old");
  const ShellRun result = command("REN newboard.map newboard.qzv");
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "Duplicate file name or file not found\r\n");
  EXPECT_EQ(read_file(folder_ / "newboard.qzv"), "old");
  // A missing source and a taken target share one message and can't be told apart by it.
  EXPECT_EQ(command("REN missing.map other.map").errors,
            "Duplicate file name or file not found\r\n");
  // A new name with a folder in it is refused, and the file stays where it is.
  EXPECT_EQ(command("REN NEWBOARD.MAP sub\\x.map").status, 1);
  EXPECT_EQ(read_file(folder_ / "newboard.map"), "new");
}

TEST_F(MapshellTest, DeletesByNameAndByWildcard) {
  for (const char* name : {"dirlist.qzv", "a.bak", "b.bak", "keep.map", "very_long_name.bak"}) {
    write_file(folder_ / name);
  }
  EXPECT_EQ(command("IF EXIST dirlist.qzv del dirlist.qzv").status, 0);
  // The same line again: the file is gone, the condition is false, and a command that was not
  // carried out counts as success. A bare del of the missing file, below, fails with 1.
  EXPECT_EQ(command("IF EXIST dirlist.qzv del dirlist.qzv").status, 0);
  EXPECT_EQ(command("del *.bak").status, 0);
  EXPECT_EQ(hosts(), std::vector<std::string>{"keep.map"});
  const ShellRun missing = command("del dirlist.qzv");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.errors, "File not found\r\n");
  // "*.*" asks first; anything but Y keeps the files.
  EXPECT_EQ(run({"/C", "del *.*"}, "n\n").status, 0);
  EXPECT_EQ(hosts(), std::vector<std::string>{"keep.map"});
  // A small y is enough. The first answer, n, left the file in place and still ended with 0:
  // declining is no failure.
  run({"/C", "del *.*"}, "y\n");
  EXPECT_TRUE(hosts().empty());
}

TEST_F(MapshellTest, StartsProgramsWithHostNamesForShortNames) {
  make_recorder(folder_ / "sw", "sw.log");
  write_file(folder_ / "my_big_remake_v2.map");
  write_file(folder_ / "e1l1.map");
  // A file with the name of a switch: the program must still get -monst as typed, with no path put
  // before it.
  write_file(folder_ / "-monst");
  const std::string alias = short_name_of("my_big_remake_v2.map");
  // Padded to 12 characters, the form in which the browser hands over a listed name. The log shows
  // that the blanks don't reach the program.
  const std::string slot = alias + std::string(12 - alias.size(), ' ');
  EXPECT_EQ(command(" SW -map " + slot).status, 0);
  EXPECT_EQ(command(" SW -monst -map E1L1.MAP    ").status, 0);
  EXPECT_EQ(read_file(base_ / "sw.log"),
            "[-map]\n[my_big_remake_v2.map]\n[-monst]\n[-map]\n[e1l1.map]\n");
}

TEST_F(MapshellTest, ACaseTwinIsGivenAsTheFirstInByteOrder) {
  // In a folder small enough to be read and in one big enough for the name's case variants to
  // be looked up instead, the program gets the twin that a listing shows as E1L1.MAP.
  make_recorder(folder_ / "sw", "sw.log");
  // By bytes E1l1.mAp comes first, since capital E sorts before small e, so it is the twin that
  // both commands must hand over.
  write_file(folder_ / "e1l1.map");
  write_file(folder_ / "e1L1.map");
  write_file(folder_ / "E1l1.mAp");
  EXPECT_EQ(command(" SW -map E1L1.MAP    ").status, 0);
  for (int i = 0; i < 400; ++i) write_file(folder_ / ("filler" + std::to_string(i) + ".map"));
  // e1l1.map is exactly the name of one twin, and the program still gets E1l1.mAp. The exact
  // spelling that decides for REN does not decide for a program's argument.
  EXPECT_EQ(command(" SW -map e1l1.map").status, 0);
  EXPECT_EQ(short_name_of("E1l1.mAp"), "E1L1.MAP");
  EXPECT_EQ(read_file(base_ / "sw.log"), "[-map]\n[E1l1.mAp]\n[-map]\n[E1l1.mAp]\n");
}

TEST_F(MapshellTest, FindsProgramsInTheFolderThenOnThePath) {
  struct Case {
    const char* host;  // where the stand-in lies: "maps/..." or "bin/..."
    const char* command;
  };
  const Case cases[] = {
      {"maps/sw", " SW X"},       {"maps/BUILD.EXE", " BUILD X"},  {"bin/Build", " BUILD X"},
      {"bin/tool.com", "TOOL X"}, {"maps/game.exe", "game.exe X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    make_recorder(base_ / c.host, "found.log");
    // Drops the log of the case before, as recorders append. In the first round there is none,
    // which fs::remove accepts.
    fs::remove(base_ / "found.log");
    EXPECT_EQ(command(c.command).status, 0);
    EXPECT_EQ(read_file(base_ / "found.log"), "[X]\n");
    // Without this, maps/BUILD.EXE would still be there to answer the next BUILD, and bin/Build
    // would not be tested.
    fs::remove(base_ / c.host);
  }
  // A file that may not be run is no program; neither is a name nobody has.
  write_file(folder_ / "sw", "#!/bin/sh\ntouch ran\n");
  const ShellRun result = command(" SW X");
  // 9009 is 35 * 256 + 49, so the parent sees 49.
  EXPECT_EQ(result.status, interpreter_status::program_not_started & 0xFF);
  EXPECT_EQ(result.errors, "Bad command or file name\r\n");
  EXPECT_FALSE(fs::exists(folder_ / "ran"));
}

TEST_F(MapshellTest, ProgramStatusIsTheCommandStatus) {
  write_program(bin_ / "fails", "exit 3\n");
  EXPECT_EQ(command("fails").status, 1);
  // The command's own status turns the program's 3 into 1, but within the batch file ERRORLEVEL
  // still has the 3. With echo left on, each line is shown after the prompt before it runs.
  write_file(folder_ / "check.bat", "fails\nif errorlevel 3 echo three\n");
  EXPECT_EQ(command("call check.bat").output,
            "\r\nC:\\>fails\r\n\r\nC:\\>if errorlevel 3 echo three\r\nthree\r\n");
}

TEST_F(MapshellTest, RunsBatchFilesWithArgumentsCallAndGoto) {
  make_recorder(bin_ / "rec", "rec.log");
  write_file(folder_ / "SwCheck.Bat",
             "@echo off\r\nrec %0 %1 %2\r\ncall inner.bat deep\r\ngoto done\r\nrec skipped\r\n"
             ":done\r\nrec back\r\n");
  // Here %1 is deep, the argument of the inner call; the outer file's one and two are not seen.
  // After its last line the outer file goes on at its goto.
  write_file(folder_ / "inner.bat", "@rec inner %1\n");
  const ShellRun result = command("call swcheck.bat one two");
  EXPECT_EQ(result.status, 0) << result.errors;
  // %0 is the name as called; like any name of the folder it reaches a program as its host name.
  EXPECT_EQ(read_file(base_ / "rec.log"), "[SwCheck.Bat]\n[one]\n[two]\n[inner]\n[deep]\n[back]\n");
  EXPECT_EQ(result.output, "");

  write_file(folder_ / "bad.bat", "@goto nowhere\n");
  EXPECT_EQ(command("call bad.bat").errors, "Label not found\r\n");
  EXPECT_EQ(command("call missing.bat").errors, "Bad command or file name\r\n");
}

TEST_F(MapshellTest, BatchFilesOnThePathAreFoundWhateverTheCase) {
  make_recorder(bin_ / "rec", "rec.log");
  write_file(bin_ / "SWCHECK.BAT", "@rec path\n");
  EXPECT_EQ(command("call swcheck.bat").status, 0);
  // Without CALL and without the extension the same file must be found.
  EXPECT_EQ(command("swcheck").status, 0);
  EXPECT_EQ(read_file(base_ / "rec.log"), "[path]\n[path]\n");
}

TEST_F(MapshellTest, HostileNamesAreNeverRun) {
  const char* names[] = {"a;touch X.map", "$(touch X).map", "`touch X`.map", "x && touch X.map",
                         "-rf.map",       "q\"uote'.map",   "new\nline.map"};
  for (const char* name : names) write_file(folder_ / name);
  make_recorder(folder_ / "sw", "sw.log");
  ASSERT_EQ(command("dir /b *.map>dirlist.qzv").status, 0);
  std::istringstream list(read_file(folder_ / "dirlist.qzv"));
  for (std::string line; std::getline(list, line);) {
    line.pop_back();
    // None of these names fits the 8.3 shape, so each must be listed under an alias.
    EXPECT_NE(line.find('~'), std::string::npos) << line;
    // The listed name goes through a program's argument, ECHO and IF EXIST. The statuses don't
    // matter here; the log and the absence of X and X.map are what is checked.
    command(" SW -map " + line);
    command("echo " + line);
    command("IF EXIST " + line + " echo there");
  }
  const std::string log = read_file(base_ / "sw.log");
  for (const char* name : names) {
    // Searched in the whole log, not line by line, because the entry for new\nline.map spans two
    // lines.
    EXPECT_NE(log.find("[" + std::string(name) + "]\n"), std::string::npos) << name;
  }
  EXPECT_FALSE(fs::exists(folder_ / "X"));
  EXPECT_FALSE(fs::exists(folder_ / "X.map"));
}

TEST_F(MapshellTest, EchoRemAndTheBuiltInsOutput) {
  struct Case {
    const char* command;
    const char* output;
  };
  // The order matters for out.txt: the first redirection creates it and the second adds to it.
  // After REM the redirection is part of the remark, so nothing.txt is not created.
  const Case cases[] = {
      {"echo hello  world", "hello  world\r\n"},
      {"ECHO.", "\r\n"},
      {"echo", "ECHO is on\r\n"},
      {"@echo quiet", "quiet\r\n"},
      {"rem > nothing.txt", ""},
      {"echo saved>out.txt", ""},
      {"echo more>>out.txt", ""},
  };
  for (const Case& c : cases) {
    const ShellRun result = command(c.command);
    EXPECT_EQ(result.status, 0) << c.command;
    EXPECT_EQ(result.output, c.output) << c.command;
  }
  EXPECT_FALSE(fs::exists(folder_ / "nothing.txt"));
  EXPECT_EQ(read_file(folder_ / "out.txt"), "saved\r\nmore\r\n");
  EXPECT_EQ(command("if exist").errors, "Syntax error\r\n");
}

TEST_F(MapshellTest, ReadsCommandLinesAtThePromptUntilExit) {
  write_file(folder_ / "e1l1.map");
  // With no arguments the shell reads its lines from the input. They are not echoed, so a
  // command's output follows the prompt directly, and the line after exit is not run.
  const ShellRun result = run({}, "dir /b\necho done\nexit\necho never\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "C:\\>E1L1.MAP\r\n\r\nC:\\>done\r\n\r\nC:\\>");
  // The input ends without an exit, and the end of input must end the shell too.
  EXPECT_EQ(run({}, "bogus\n").errors, "Bad command or file name\r\n");
}

TEST_F(MapshellTest, TheReadableListingShowsSizesAndDirectories) {
  write_file(folder_ / "e1l1.map", std::string(1234, 'x'));
  fs::create_directory(folder_ / "sub");
  const ShellRun result = command("dir");
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.output.find(" Directory of C:\\\r\n"), std::string::npos) << result.output;
  // The name is padded to 8 characters and followed by a blank, so MAP starts in the tenth column.
  EXPECT_NE(result.output.find("E1L1     MAP          1,234 "), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("SUB              <DIR>"), std::string::npos) << result.output;
  // The total counts files: sub is listed but not included in the 1.
  EXPECT_NE(result.output.find("        1 file(s)          1,234 bytes\r\n"), std::string::npos);
  EXPECT_EQ(command("dir /x").errors, "Invalid switch - /X\r\n");
}

}  // namespace
}  // namespace mapbrowser

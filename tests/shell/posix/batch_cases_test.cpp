// Batch files and command lines as DOS runs them: each case is a folder, a command line for
// mapshell, what the user sees (the output and the messages as they meet on the screen) and
// the folder afterwards. The real mapshell runs each case in a fresh temporary folder, with
// small stand-in programs on its PATH.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/mapshell_run.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using testing::MapshellStart;
using testing::run_mapshell;
using testing::TempFolder;
using testing::write_file;
namespace fs = std::filesystem;

struct File {
  std::string path;  // relative to the folder; one ending in "/" is a directory
  std::string content;
};

struct BatchCase {
  const char* what;
  std::vector<File> files;
  std::vector<std::string> arguments;  // mapshell's: {"/C", "line"}, or none for the prompt
  std::string input;
  std::string screen;  // "{bin}" and "{tmp}" stand for the stand-ins' and TMPDIR's folders
  std::vector<std::string> folder;  // afterwards, sorted; directories end in "/"
};

// Stand-ins on the PATH: their output shows what they were given.
const File stand_ins[] = {
    {"status", "exit \"$1\"\n"},
    {"showvar", "printf '%s=%s\\r\\n' \"$1\" \"$(printenv \"$1\")\"\n"},
    {"showlength", "v=$(printenv \"$1\"); printf '%s has %s\\r\\n' \"$1\" \"${#v}\"\n"},
    {"showargs", "for a in \"$@\"; do printf '[%s]' \"$a\"; done; printf '\\r\\n'\n"},
    {"where", "printf '%s\\r\\n' \"${PWD##*/}\"\n"},
    {"brackets", "tr -d '\\r' | sed 's/.*/<&>/'\n"},
};

class BatchCases : public ::testing::Test {
 protected:
  void SetUp() override {
    base_.folder("bin");
    base_.folder("tmp");
    for (const File& program : stand_ins) base_.program("bin/" + program.path, program.content);
  }

  // mapshell in `folder` with the stand-ins' folder on its PATH; its output and its messages
  // go to one file, as they reach one screen. A batch file that loops for ever (a GOTO back
  // without a working SHIFT) is stopped.
  std::string run(const fs::path& folder, const std::vector<std::string>& arguments,
                  const std::string& input) {
    MapshellStart start;
    start.arguments = arguments;
    start.folder = folder;
    start.scratch = base_.path();
    start.environment = {"PATH=" + bin_.string() + ":/usr/bin:/bin",
                         "TMPDIR=" + (base_ / "tmp").string()};
    start.input = input;
    start.messagesWithOutput = true;
    return run_mapshell(start).output;
  }

  TempFolder base_{"batch-cases"};
  fs::path bin_ = base_ / "bin";
};

std::string replace_all(std::string text, std::string_view placeholder, const std::string& value) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

const std::string shift_loop =
    "@echo off\r\n:loop\r\nif \"%1\"==\"\" goto end\r\necho %1\r\nshift\r\ngoto loop\r\n:end\r\n";

// The batch file that the README gives for a source port, with a stand-in for the port.
const std::string port_batch =
    "@echo off\r\nif %1==-monst goto nomonsters\r\nshowargs -map %2\r\ngoto end\r\n"
    ":nomonsters\r\nshowargs -nomonsters -map %3\r\n:end\r\n";

const BatchCase cases[] = {
    // Echoed batch lines: an empty line, the prompt and the line with its parameters
    // replaced; labels and empty lines are not shown.
    {"echo on shows each line after an empty line",
     {{"t.bat", "echo hello\r\n\r\n:label\r\nrem %1 done\r\n"}},
     {"/C", "t.bat one"},
     "",
     "\r\nC:\\>echo hello\r\nhello\r\n\r\nC:\\>rem one done\r\n",
     {"t.bat"}},
    {"parameters, a missing one empty, %% and a lone % at the end",
     {{"t.bat", "@echo off\r\necho %0 %1 %2 [%3]\r\necho 100%% sure\r\necho at end 100%\r\n"}},
     {"/C", "t.bat a b"},
     "",
     "t.bat a b []\r\n100% sure\r\nat end 100\r\n",
     {"t.bat"}},

    // IF string1==string2: blanks around "==", and an empty side.
    {"blanks on either side of ==",
     {{"t.bat",
       "@echo off\r\nif a == a echo one\r\nif a ==a echo two\r\nif a== a echo three\r\n"
       "if a == b echo never\r\nif \"%1\" == \"\" echo usage\r\n"}},
     {"/C", "t.bat"},
     "",
     "one\r\ntwo\r\nthree\r\nusage\r\n",
     {"t.bat"}},
    // An empty right side takes the next word as the string to compare: false, no message.
    {"an empty side is a syntax error and the batch file goes on",
     {{"t.bat",
       "@echo off\r\nif %1==x echo x\r\nif not %1==x echo y\r\nif x==%1\r\n"
       "if x==%1 echo x\r\necho next\r\n"}},
     {"/C", "t.bat"},
     "",
     "Syntax error\r\nSyntax error\r\nSyntax error\r\nnext\r\n",
     {"t.bat"}},
    {"IF NOT, IF EXIST and case in comparisons",
     {{"t.bat",
       "@echo off\r\nif not a==b echo differ\r\nif A==a echo never\r\n"
       "if exist e1l1.map echo there\r\nif not exist x.map echo gone\r\n"},
      {"e1l1.map", ""}},
     {"/C", "t.bat"},
     "",
     "differ\r\nthere\r\ngone\r\n",
     {"e1l1.map", "t.bat"}},
    {"an IF within an IF",
     {{"t.bat",
       "@echo off\r\nif a==a if not a==b echo both\r\nif a==a if a==b echo never\r\n"
       "if a==b if a==a echo never\r\nif a==a IF exist t.bat echo there\r\nif a==a if\r\n"
       "if a==a if a==\r\n"}},
     {"/C", "t.bat"},
     "",
     "both\r\nthere\r\nSyntax error\r\nSyntax error\r\n",
     {"t.bat"}},
    {"the README's batch file for a source port",
     {{"sw.bat", port_batch}},
     {"/C", "SW -monst -map E1L1.MAP"},
     "",
     "[-nomonsters][-map][E1L1.MAP]\r\n",
     {"sw.bat"}},

    // The ECHO state belongs to each batch file and comes back when a called one ends.
    {"a called file's ECHO ON ends with it",
     {{"outer.bat", "@echo off\r\ncall inner.bat\r\necho back\r\n"},
      {"inner.bat", "echo on\r\necho inner\r\n"}},
     {"/C", "outer.bat"},
     "",
     "\r\nC:\\>echo inner\r\ninner\r\nback\r\n",
     {"inner.bat", "outer.bat"}},
    {"a called file's ECHO OFF ends with it",
     {{"outer.bat", "@call inner.bat\r\necho back\r\n"},
      {"inner.bat", "@echo off\r\necho inner\r\n"}},
     {"/C", "outer.bat"},
     "",
     "inner\r\n\r\nC:\\>echo back\r\nback\r\n",
     {"inner.bat", "outer.bat"}},
    {"the prompt comes back after a batch file that turned echo off",
     {{"quiet.bat", "@echo off\r\necho in\r\n"}},
     {},
     "quiet\necho after\nexit\n",
     "C:\\>in\r\n\r\nC:\\>after\r\n\r\nC:\\>",
     {"quiet.bat"}},
    {"a batch file named without CALL takes the place of its caller",
     {{"first.bat", "@echo off\r\nsecond.bat x\r\necho never\r\n"},
      {"second.bat", "echo second %1\r\n"}},
     {"/C", "first.bat"},
     "",
     "second x\r\n",
     {"first.bat", "second.bat"}},

    // Line ends: CR LF, LF and CR alone each end a line; Ctrl-Z ends the file.
    {"CR-only line ends",
     {{"t.bat", "@echo off\recho one\recho two\r"}},
     {"/C", "t"},
     "",
     "one\r\ntwo\r\n",
     {"t.bat"}},
    {"LF line ends and a last line without one",
     {{"t.bat", "@echo off\necho one\n\necho two"}},
     {"/C", "t"},
     "",
     "one\r\ntwo\r\n",
     {"t.bat"}},
    {"Ctrl-Z ends the file",
     {{"t.bat", "@echo a\r\n\x1a@echo b\r\n"}},
     {"/C", "t"},
     "",
     "a\r\n",
     {"t.bat"}},

    // NUL and CON are in every directory that is there, under any extension.
    {"NUL and CON in every directory",
     {{"t.bat",
       "@echo off\r\nif exist sub\\nul echo sub is a folder\r\n"
       "if exist c:\\sub\\nul echo so says its full path\r\nif exist nul echo nul is here\r\n"
       "if exist sub\\con.txt echo con is there\r\nif not exist nosuch\\nul echo no nosuch\r\n"
       "if not exist t.bat\\nul echo a file holds none\r\necho x > sub\\nul\r\n"
       "echo x >c:\\nul\r\necho x >> sub\\NUL.TXT\r\necho to the screen > c:\\con\r\n"
       "echo also > sub\\con\r\necho lost > nosuch\\nul\r\nbrackets < sub\\nul\r\n"},
      {"sub/", ""}},
     {"/C", "t"},
     "",
     "sub is a folder\r\nso says its full path\r\nnul is here\r\ncon is there\r\nno nosuch\r\n"
     "a file holds none\r\nto the screen \r\nalso \r\nFile creation error\r\n",
     {"sub/", "t.bat"}},

    // IF EXIST finds files only; DEL takes a directory for its files, and asks only for a
    // pattern that matches every name.
    {"IF EXIST is false for a directory, true for its files",
     {{"t.bat",
       "@echo off\r\nif exist sub echo never\r\nif not exist sub echo sub is no file\r\n"
       "if exist sub\\*.* echo sub holds files\r\nif exist sub\\a.map echo sub holds a.map\r\n"
       "if exist empty\\*.* echo never\r\nif exist empty\\nul echo empty is a folder\r\n"},
      {"sub/", ""},
      {"sub/a.map", ""},
      {"empty/", ""}},
     {"/C", "t"},
     "",
     "sub is no file\r\nsub holds files\r\nsub holds a.map\r\nempty is a folder\r\n",
     {"empty/", "sub/", "sub/a.map", "t.bat"}},
    {"DEL *. deletes the files without an extension and asks nothing",
     {{"readme", ""}, {"notes", ""}, {"a.map", ""}, {"sub/", ""}, {"sub/inner", ""}},
     {"/C", "del *."},
     "",
     "",
     {"a.map", "sub/", "sub/inner"}},
    {"DEL of a directory asks as for its *.* and deletes its files",
     {{"sub/", ""}, {"sub/a.map", ""}, {"sub/b", ""}, {"sub/deeper/", ""}, {"top.map", ""}},
     {"/C", "echo y | del sub"},
     "",
     "All files in directory will be deleted!\r\nAre you sure (Y/N)?\r\n",
     {"sub/", "sub/deeper/", "top.map"}},

    // The redirections and pipe of a line that starts a batch file are undone before its
    // lines run: the file it names is made empty, the lines write to the screen.
    {"a batch file's output is not redirected by the line that starts it",
     {{"t.bat", "@echo off\r\necho in t\r\n"},
      {"out.txt", "old"},
      {"outer.bat",
       "@echo off\r\ncall t > out.txt\r\nbrackets < out.txt\r\necho y | t | brackets\r\n"}},
     {"/C", "outer"},
     "",
     "in t\r\nin t\r\n",
     {"out.txt", "outer.bat", "t.bat"}},
    {"t.bat > out.txt leaves OUT.TXT empty and shows the output",
     {{"t.bat", "@echo off\r\necho in t\r\necho kept > kept.txt\r\n"}},
     {"/C", "t.bat > out.txt"},
     "",
     "in t\r\n",
     {"kept.txt", "out.txt", "t.bat"}},

    // REN with wildcards.
    {"REN *.MAP *.QZV renames each and skips a taken name",
     {{"e1l1.map", ""}, {"e2l2.map", ""}, {"e2l2.qzv", "kept"}, {"notes.txt", ""}},
     {"/C", "ren *.map *.qzv"},
     "",
     "Duplicate file name or file not found\r\n",
     {"e1l1.qzv", "e2l2.map", "e2l2.qzv", "notes.txt"}},
    {"REN with a wildcard target only",
     {{"a.map", ""}},
     {"/C", "ren a.map *.txt"},
     "",
     "",
     {"a.txt"}},
    {"? and * in the target keep the source's characters at their places",
     {{"e1l1.map", ""}, {"e1l2.map", ""}},
     {"/C", "ren e1l?.map x?????.b*"},
     "",
     "",
     {"x1l1.bap", "x1l2.bap"}},
    {"REN with wildcards that match nothing",
     {{"a.map", ""}},
     {"/C", "ren *.txt *.doc"},
     "",
     "Duplicate file name or file not found\r\n",
     {"a.map"}},

    // SET: set, change, remove, list; %NAME% and the started programs see it.
    {"SET sets, changes and removes; %NAME% and programs see it",
     {{"t.bat",
       "@echo off\r\nset game=sw\r\necho %game% %GAME%\r\nshowvar GAME\r\n"
       "set GAME=sw port\r\nshowvar GAME\r\nset GAME=\r\nshowvar GAME\r\necho [%GAME%]\r\n"}},
     {"/C", "t"},
     "",
     "sw sw\r\nGAME=sw\r\nGAME=sw port\r\nGAME=\r\n[]\r\n",
     {"t.bat"}},
    {"SET alone lists the environment; a name without = is a syntax error",
     {{"t.bat", "@echo off\r\nset A=1\r\nset\r\nset B\r\n"}},
     {"/C", "t"},
     "",
     "PATH={bin}:/usr/bin:/bin\r\nTMPDIR={tmp}\r\nA=1\r\nSyntax error\r\n",
     {"t.bat"}},

    // The environment's room: 32,768 bytes more than it held at the first SET. Doubling a
    // value of 16 bytes stops at 16,384; what is removed makes room again.
    {"SET past the environment's room is refused and the value kept",
     {{"t.bat",
       "@echo off\r\nset X=0123456789abcdef\r\n:double\r\nif \"%1\"==\"\" goto done\r\n"
       "set X=%X%%X%\r\nshift\r\ngoto double\r\n:done\r\nshowlength X\r\nset Y=y\r\n"
       "set X=%X%%X%\r\nset X=\r\nset Y=%Y%%Y%\r\nshowlength X\r\n"
       "showvar Y\r\n"}},
     {"/C", "t 1 2 3 4 5 6 7 8 9 10 11"},
     "",
     "Out of environment space\r\nX has 16384\r\nOut of environment space\r\nX has 0\r\n"
     "Y=yy\r\n",
     {"t.bat"}},

    // SHIFT, also past %9, and IF ERRORLEVEL after a program.
    {"SHIFT brings every argument to %1, also past %9",
     {{"t.bat", shift_loop}},
     {"/C", "t a b c d e f g h i j k"},
     "",
     "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\n",
     {"t.bat"}},
    {"IF ERRORLEVEL with SHIFT",
     {{"t.bat",
       "@echo off\r\n:next\r\nif \"%1\"==\"\" goto end\r\nstatus %1\r\n"
       "if errorlevel 2 echo %1 is 2 or more\r\nif not errorlevel 2 echo %1 is less\r\n"
       "shift\r\ngoto next\r\n:end\r\n"}},
     {"/C", "t 1 3 0"},
     "",
     "1 is less\r\n3 is 2 or more\r\n0 is less\r\n",
     {"t.bat"}},

    // FOR, with wildcards in the set, in batch files and at the command line.
    {"FOR over files and words",
     {{"t.bat", "@echo off\r\nfor %%v in (*.map readme) do echo %%v\r\n"},
      {"b.map", ""},
      {"a.map", ""},
      {"notes.txt", ""}},
     {"/C", "t"},
     "",
     "A.MAP\r\nB.MAP\r\nreadme\r\n",
     {"a.map", "b.map", "notes.txt", "t.bat"}},
    {"FOR at the command line shows each command while ECHO is on",
     {{"e1l1.map", ""}},
     {"/C", "for %v in (*.map,x) do showargs %v"},
     "",
     "\r\nC:\\>showargs E1L1.MAP\r\n[e1l1.map]\r\n\r\nC:\\>showargs x\r\n[x]\r\n",
     {"e1l1.map"}},
    {"FOR with IF ERRORLEVEL",
     {{"t.bat",
       "@echo off\r\nfor %%n in (0 5) do status %%n\r\nif errorlevel 5 echo last was 5\r\n"
       "for %%n in (5 0) do status %%n\r\nif errorlevel 5 echo never\r\n"}},
     {"/C", "t"},
     "",
     "last was 5\r\n",
     {"t.bat"}},
    {"FOR cannot be nested and needs its words",
     {{"t.bat",
       "@echo off\r\nfor %%v in (a) do for %%w in (b) do echo %%w\r\n"
       "for %%v (a) do echo %%v\r\nfor %%v in (a) echo %%v\r\necho next\r\n"}},
     {"/C", "t"},
     "",
     "FOR cannot be nested\r\nSyntax error\r\nSyntax error\r\nnext\r\n",
     {"t.bat"}},

    // CD within the folder.
    {"CD into a directory and back; names and programs follow it",
     {{"t.bat",
       "@echo off\r\ncd sub\r\ncd\r\ndir /b\r\nwhere\r\necho made>new.txt\r\ncd..\r\n"
       "cd\r\ncd sub\\deeper\r\ncd\r\ncd \\\r\ncd\r\n"},
      {"sub/", ""},
      {"sub/c.map", ""},
      {"sub/deeper/", ""}},
     {"/C", "t"},
     "",
     "C:\\SUB\r\nC.MAP\r\nDEEPER\r\nsub\r\nC:\\\r\nC:\\SUB\\DEEPER\r\nC:\\\r\n",
     {"sub/", "sub/c.map", "sub/deeper/", "sub/new.txt", "t.bat"}},
    {"CD never leaves the folder",
     {{"t.bat", "@echo off\r\ncd ..\r\ncd sub\r\ncd ..\\..\r\ncd /tmp\r\ncd nowhere\r\ncd\r\n"},
      {"sub/", ""}},
     {"/C", "t"},
     "",
     "Invalid directory\r\nInvalid directory\r\nInvalid directory\r\nInvalid directory\r\n"
     "C:\\SUB\r\n",
     {"sub/", "t.bat"}},
    {"the prompt shows the current directory",
     {{"sub/", ""}},
     {},
     "cd sub\nexit\n",
     "C:\\>\r\nC:\\SUB>",
     {"sub/"}},

    // Pipes through a temporary file that is gone afterwards.
    {"echo y | del *.* answers the question",
     {{"a.map", ""}, {"b.txt", ""}},
     {"/C", "echo y | del *.*"},
     "",
     "All files in directory will be deleted!\r\nAre you sure (Y/N)?\r\n",
     {}},
    {"echo n | del *.* keeps the files",
     {{"a.map", ""}},
     {"/C", "echo n|del *.*"},
     "",
     "All files in directory will be deleted!\r\nAre you sure (Y/N)?\r\n",
     {"a.map"}},
    {"a listing piped into a program, and on through another pipe",
     {{"a.map", ""}, {"b.map", ""}},
     {"/C", "dir /b *.map | brackets | brackets"},
     "",
     "<<A.MAP>>\n<<B.MAP>>\n",
     {"a.map", "b.map"}},
    {"a redirection wins over the pipe",
     {{"a.map", ""}},
     {"/C", "dir /b > list.txt | brackets"},
     "",
     "",
     {"a.map", "list.txt"}},
};

TEST_F(BatchCases, RunAsDosRunsThem) {
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = base_ / "maps";
    fs::remove_all(folder);
    fs::create_directory(folder);
    for (const File& file : c.files) {
      if (file.path.ends_with("/")) {
        fs::create_directories(folder / file.path);
      } else {
        write_file(folder / file.path, file.content);
      }
    }
    const std::string screen = run(folder, c.arguments, c.input);
    const std::string expected = replace_all(replace_all(c.screen, "{bin}", bin_.string()), "{tmp}",
                                             (base_ / "tmp").string());
    EXPECT_EQ(screen, expected);
    EXPECT_EQ(testing::entries_under(folder), c.folder);
    EXPECT_TRUE(fs::is_empty(base_ / "tmp"));  // no temporary file is left behind
  }
}

// A smoke run of a long batch file through mapshell; the reading itself is shown to be linear
// by the batch file reader's own test.
TEST_F(BatchCases, ALongBatchFileRunsToItsEnd) {
  const fs::path folder = base_ / "maps";
  fs::create_directory(folder);
  std::string content = "@echo off\r\n";
  for (int i = 0; i < 20000; ++i) content += "if a == a set LAST=" + std::to_string(i) + "\r\n";
  content += "echo %LAST%\r\n";
  write_file(folder / "long.bat", content);
  EXPECT_EQ(run(folder, {"/C", "long"}, ""), "19999\r\n");
}

// However long a line is, the work on it grows with its length: where it grew with its square,
// the first line took minutes, and the second, IFs within IFs 32,768 deep, ran out of stack.
TEST_F(BatchCases, VeryLongLinesRunToTheirEnd) {
  const fs::path folder = base_ / "maps";
  fs::create_directory(folder);
  const std::string text(4 << 20, 'x');
  std::string content = "@echo off\r\necho " + text + ">long.txt\r\n";
  for (int i = 0; i < 1 << 15; ++i) content += "if a==a ";
  content += "echo done\r\n";
  write_file(folder / "long.bat", content);
  EXPECT_EQ(run(folder, {"/C", "long"}, ""), "done\r\n");
  EXPECT_EQ(testing::read_file(folder / "long.txt"), text + "\r\n");
}

}  // namespace
}  // namespace mapbrowser

// mapshell's program search on Windows' rules: .COM, .EXE, .BAT and .CMD in that order, a name
// needs one of them, PATH entries apart by ";", and a .CMD file run as a batch file.
#include "shell/program_search.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "host/common/dos_folder_view.h"
#include "host/windows/wide_names.h"
#include "shell/shell.h"
#include "support/windows/temporary_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

class ProgramSearchTest : public ::testing::Test {
 protected:
  ProgramSearchTest() {
    fs::create_directories(root_ / L"maps");
    fs::create_directories(root_ / L"Game Bin");
  }

  void make_file(const fs::path& path, const std::string& content = "") {
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string maps() const { return narrow((root_ / L"maps").wstring()); }
  std::string bin() const { return narrow((root_ / L"Game Bin").wstring()); }

  // The file name of what was found, and whether it is a batch file; "" when nothing was.
  std::string found(DosFolderView& view, const std::string& name, const std::string& path) {
    const auto program = find_program(view, name, path);
    if (!program) return "";
    const std::string file = program->hostPath.substr(program->hostPath.find_last_of('\\') + 1);
    return file + (program->isBatch ? " batch" : "");
  }

  testing_support::TemporaryFolder temporary_{L"search"};
  fs::path root_ = temporary_.path();
};

TEST_F(ProgramSearchTest, WindowsRulesForWhatNamesAProgram) {
  make_file(root_ / L"maps" / L"sw.cmd");
  make_file(root_ / L"maps" / L"Build.exe");
  make_file(root_ / L"maps" / L"BUILD.BAT");
  make_file(root_ / L"maps" / L"tool");
  make_file(root_ / L"maps" / L"notes.txt");
  make_file(root_ / L"Game Bin" / L"Game.Bat");
  make_file(root_ / L"Game Bin" / L"tool");
  const auto view = open_folder_view(maps());
  // Quotes around an entry are no part of its name, as in cmd.exe.
  const std::string path = "C:\\no such folder;relative;;\"" + bin() + "\"";
  struct Case {
    const char* name;
    const char* found;
  };
  const Case cases[] = {
      {"SW", "sw.cmd batch"},     {"sw.cmd", "sw.cmd batch"},
      {"BUILD", "Build.exe"},     {"build.bat", "BUILD.BAT batch"},
      {"GAME", "Game.Bat batch"}, {"TOOL", ""},
      {"NOTES.TXT", ""},          {"MISSING", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(found(*view, c.name, path), c.found) << c.name;
}

TEST_F(ProgramSearchTest, ACmdFileRunsAsABatchFile) {
  make_file(root_ / L"maps" / L"SW.CMD", "@echo off\r\necho game %1 %2\r\n");
  const auto view = open_folder_view(maps());
  const fs::path log = root_ / L"log.txt";
  const int output = ::_wopen(log.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0600);
  ASSERT_GE(output, 0);
  Shell shell(*view, ShellStreams{0, output, output});
  EXPECT_TRUE(shell.run_line("SW -map E1L1.MAP"));
  ::_close(output);
  EXPECT_EQ(testing_support::file_text(log), "game -map E1L1.MAP\r\n");
}

}  // namespace
}  // namespace mapbrowser

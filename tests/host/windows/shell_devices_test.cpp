// The interpreter on the Windows folder view, where NUL, CON, AUX, PRN and the ports are devices
// of the system's own in every directory too: the names reach the interpreter's devices as on
// Linux, never the system's through a path, and IF EXIST, DEL and a batch file's redirection act
// as there.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/common/dos_folder_view.h"
#include "host/common/streams.h"
#include "host/windows/wide_names.h"
#include "shell/shell.h"
#include "support/windows/temporary_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

// The output and the messages of a session's lines, in one file as they meet on the screen.
std::string screen_of(DosFolderView& view, const std::vector<std::string>& lines) {
  const int output = open_unnamed_temporary(temporary_directory());
  EXPECT_GE(output, 0);
  Shell shell(view, ShellStreams{0, output, output});
  for (const std::string& line : lines) shell.run_line(line);
  std::string screen;
  char piece[512];
  while (const std::size_t got = read_at(output, piece, sizeof piece, screen.size()))
    screen.append(piece, got);
  close_stream(output);
  return screen;
}

TEST(ShellOnTheWindowsFolder, DevicesDirectoriesAndABatchFilesRedirectionAsOnLinux) {
  testing_support::TemporaryFolder root(L"shell-devices");
  const fs::path maps = root.path() / L"maps";
  fs::create_directories(maps / L"sub");
  const auto make_file = [&](const wchar_t* name, const std::string& content) {
    std::ofstream(maps / name, std::ios::binary) << content;
  };
  make_file(L"t.bat",
            "@echo off\r\nif exist sub\\nul echo sub is a folder\r\n"
            "if exist c:\\sub\\nul echo so says its full path\r\n"
            "if not exist sub echo sub is no file\r\nif not exist nosuch\\nul echo no nosuch\r\n"
            "echo x > sub\\nul\r\necho x >> c:\\nul.txt\r\necho to the screen > sub\\con\r\n"
            "echo lost > nosuch\\nul\r\ncall inner > out.txt\r\ndel *.\r\n");
  make_file(L"inner.bat", "@echo from inner\r\n");
  make_file(L"out.txt", "old");
  make_file(L"readme", "");
  const auto view = open_folder_view(narrow(maps.wstring()));
  EXPECT_EQ(screen_of(*view, {"t"}),
            "sub is a folder\r\nso says its full path\r\nsub is no file\r\nno nosuch\r\n"
            "to the screen \r\nFile creation error\r\nfrom inner\r\n");
  std::vector<std::wstring> names;
  for (const auto& entry : fs::recursive_directory_iterator(maps))
    names.push_back(fs::relative(entry.path(), maps).wstring());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"inner.bat", L"out.txt", L"sub", L"t.bat"}));
  EXPECT_EQ(testing_support::file_text(maps / L"out.txt"), "");
}

// The names that Windows alone takes for devices (COM5 to COM9, LPT4 to LPT9, with any
// extension) are files to DOS; here the folder makes none of them, as every other program
// would open the device instead.
TEST(ShellOnTheWindowsFolder, NoFileTakesANameOfTheSystemsDevices) {
  testing_support::TemporaryFolder root(L"shell-system-devices");
  const fs::path maps = root.path() / L"maps";
  fs::create_directories(maps);
  std::ofstream(maps / L"a.map", std::ios::binary) << "a";
  const auto view = open_folder_view(narrow(maps.wstring()));
  EXPECT_EQ(screen_of(*view, {"echo x>com5", "echo x>lpt9.txt", "ren a.map com7.map",
                              "ren a.map lpt4", "echo x>com10", "echo x>prn"}),
            "File creation error\r\nFile creation error\r\n"
            "Duplicate file name or file not found\r\n"
            "Duplicate file name or file not found\r\n");
  std::vector<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(maps)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"a.map", L"com10"}));
}

}  // namespace
}  // namespace mapbrowser

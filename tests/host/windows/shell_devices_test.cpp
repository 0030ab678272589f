// The interpreter on the Windows folder view, where NUL and CON are devices of the system's own
// in every directory too: the names reach the interpreter's devices as on Linux, never the
// system's through a path, and IF EXIST, DEL and a batch file's redirection act as there.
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
  // The output and the messages in one file, as they meet on the screen.
  const int output = open_unnamed_temporary(temporary_directory());
  ASSERT_GE(output, 0);
  Shell shell(*view, ShellStreams{0, output, output});
  shell.run_line("t");
  std::string screen;
  char piece[512];
  while (const std::size_t got = read_at(output, piece, sizeof piece, screen.size()))
    screen.append(piece, got);
  close_stream(output);
  EXPECT_EQ(screen,
            "sub is a folder\r\nso says its full path\r\nsub is no file\r\nno nosuch\r\n"
            "to the screen \r\nFile creation error\r\nfrom inner\r\n");
  std::vector<std::wstring> names;
  for (const auto& entry : fs::recursive_directory_iterator(maps))
    names.push_back(fs::relative(entry.path(), maps).wstring());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"inner.bat", L"out.txt", L"sub", L"t.bat"}));
  EXPECT_EQ(testing_support::file_text(maps / L"out.txt"), "");
}

}  // namespace
}  // namespace mapbrowser

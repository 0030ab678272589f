// mapshell's exit status, by which the browser tells a program that could not be started
// (9009, of which a parent on Linux sees the low 8 bits) from a command that ran and failed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

constexpr int not_started = 9009 & 0xFF;

class MapshellExitStatusTest : public ::testing::Test {
 protected:
  MapshellExitStatusTest() {
    std::string pattern = (fs::temp_directory_path() / "mapshell-status-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
  }
  ~MapshellExitStatusTest() override { fs::remove_all(folder); }

  void write(const std::string& name, const std::string& content, bool executable = false) {
    std::ofstream(folder / name, std::ios::binary) << content;
    if (executable) fs::permissions(folder / name, fs::perms::owner_all);
  }

  // "mapshell /C text" in the folder, with a PATH that holds no program of the tests' names.
  int status_of(const std::string& text) {
    std::vector<std::string> argv{MAPSHELL_BINARY, "/C", text};
    std::vector<char*> pointers;
    for (std::string& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    std::string path = "PATH=/usr/bin:/bin";
    std::vector<char*> environment{path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(),
                    environment.data()) == 0) {
      waitpid(pid, &status, 0);
      status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return status;
  }

  fs::path folder;
};

TEST_F(MapshellExitStatusTest, NotStartedIsToldApartFromRanAndFailed) {
  write("fails", "#!/bin/sh\nexit 3\n", true);
  write("works", "#!/bin/sh\nexit 0\n", true);
  write("plain", "#!/bin/sh\nexit 0\n");  // may not be run
  write("lastgone.bat", "@works\r\n@nosuchgame\r\n@echo after\r\n");
  write("recovers.bat", "@nosuchgame\r\n@works\r\n");
  write("echoes.bat", "@echo checked\r\n");
  struct Case {
    std::string command;
    int status;
  };
  const Case cases[] = {
      {" SW -map E1L1.MAP", not_started},
      {"plain", not_started},
      {"call missing.bat", not_started},
      // A batch file's last program decides: one that was not found, though lines follow it ...
      {"call lastgone.bat", not_started},
      // ... or one that was found after it.
      {"call recovers.bat", 0},
      {"call echoes.bat", 0},
      {"works", 0},
      {"fails", 1},  // ran and failed: the browser comes straight back
      {"del missing.map", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(status_of(c.command), c.status) << c.command;
}

}  // namespace
}  // namespace mapbrowser

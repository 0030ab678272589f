// mapshell's exit status, by which the browser tells a program that could not be started
// (9009, of which a parent on Linux sees the low 8 bits) from a command that ran and failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/mapshell_run.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

constexpr int not_started = 9009 & 0xFF;

class MapshellExitStatusTest : public ::testing::Test {
 protected:
  // "mapshell /C text" in the folder, with a PATH that holds no program of the tests' names.
  int status_of(const std::string& text) {
    testing::MapshellStart start;
    start.arguments = {"/C", text};
    start.folder = folder;
    start.scratch = base.path();
    return testing::run_mapshell(start).status;
  }

  testing::TempFolder base{"mapshell-status"};
  // Its own folder: the run's input and output stay out of it.
  fs::path folder = base.folder("maps");
};

TEST_F(MapshellExitStatusTest, NotStartedIsToldApartFromRanAndFailed) {
  testing::write_program(folder / "fails", "exit 3\n");
  testing::write_program(folder / "works", "exit 0\n");
  testing::write_file(folder / "plain", "#!/bin/sh\nexit 0\n");  // may not be run
  testing::write_file(folder / "lastgone.bat", "@works\r\n@nosuchgame\r\n@echo after\r\n");
  testing::write_file(folder / "recovers.bat", "@nosuchgame\r\n@works\r\n");
  testing::write_file(folder / "echoes.bat", "@echo checked\r\n");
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

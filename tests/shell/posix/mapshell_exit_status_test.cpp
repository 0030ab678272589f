// mapshell's exit status, by which the browser tells a program that could not be started
// (9009, of which a parent on Linux sees the low 8 bits) from a command that ran and failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/mapshell_run.h"
#include "support/temp_folder.h"
#include "system/interpreter_status.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

// The numbers are the manual's and other interpreters' own: the browser reads them from whichever
// interpreter it runs, so they never change.
static_assert(interpreter_status::worked == 0 && interpreter_status::failed == 1 &&
              interpreter_status::redirection_refused == 2 &&
              interpreter_status::output_cut_short == 3 &&
              interpreter_status::change_refused == 4 &&
              interpreter_status::program_not_started == 9009);

constexpr int not_started = interpreter_status::program_not_started & 0xFF;
constexpr int worked = interpreter_status::worked;
constexpr int failed = interpreter_status::failed;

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
      {"call recovers.bat", worked},
      {"call echoes.bat", worked},
      {"works", worked},
      {"fails", failed},  // ran and failed: the browser comes straight back
      {"del missing.map", failed},
  };
  for (const Case& c : cases) EXPECT_EQ(status_of(c.command), c.status) << c.command;
}

}  // namespace
}  // namespace mapbrowser

// The installed program: `cmake --install` of this build into a temporary prefix puts the
// browser, its interpreter and its manual where a user's system has them, and the installed
// browser, run with no settings in a map folder in a real pseudo-terminal, finds its
// interpreter, shows its first screen and quits cleanly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "pty_driver/pty_session.h"

namespace mapbrowser {
namespace {

using testing::PtyOptions;
using testing::PtySession;
namespace fs = std::filesystem;

// Runs a command line and returns its standard output; the exit status goes to `status`.
std::string run(const std::string& command, int& status) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
  if (!pipe) {
    status = -1;
    return {};
  }
  std::string output;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) {
    output += buffer.data();
  }
  status = ::pclose(pipe.release());
  return output;
}

std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

class InstalledProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "mapbrowser-install-XXXXXX").string();
    top = ::mkdtemp(pattern.data());
    prefix = top / "usr";
    int status = 0;
    install_log = run(std::string(MAPBROWSER_CMAKE) + " --install " + quoted(MAPBROWSER_BUILD_DIR) +
                          " --prefix " + quoted(prefix) + " 2>&1",
                      status);
    install_status = status;
  }
  static void TearDownTestSuite() { fs::remove_all(top); }

  void SetUp() override { ASSERT_EQ(install_status, 0) << install_log; }

  static inline fs::path top;
  static inline fs::path prefix;
  static inline std::string install_log;
  static inline int install_status = -1;
};

TEST_F(InstalledProgram, LaysOutTheFilesWhereTheBrowserLooks) {
  // The browser looks for mapshell beside itself, then in ../libexec/mapbrowser/.
  EXPECT_TRUE(fs::is_regular_file(prefix / "bin/mapbrowser"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "libexec/mapbrowser/mapshell"));
  EXPECT_FALSE(fs::exists(prefix / "bin/mapshell"));
  // The manual page and the change log compressed, as a Debian system keeps them.
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/man/man1/mapbrowser.1.gz"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/doc/mapbrowser/changelog.gz"));
  EXPECT_TRUE(fs::is_regular_file(prefix / "share/doc/mapbrowser/copyright"));
}

TEST_F(InstalledProgram, TellsItsVersion) {
  int status = 0;
  EXPECT_EQ(run(quoted(prefix / "bin/mapbrowser") + " --version", status),
            "mapbrowser " MAPBROWSER_PROJECT_VERSION "\n");
  EXPECT_EQ(status, 0);
}

TEST_F(InstalledProgram, ShowsItsFirstScreenAndQuits) {
  const fs::path maps = top / "maps";
  fs::create_directory(maps);
  for (const char* name : {"e1l1.map", "my_big_remake_v2.map", "newboard.map"}) {
    std::ofstream(maps / name) << "map";
  }
  // No setting at all: the installed browser has to find its own interpreter.
  ::unsetenv("COMSPEC");
  PtyOptions options;
  options.program = (prefix / "bin/mapbrowser").string();
  options.workingDirectory = maps.string();
  PtySession session(options);

  ASSERT_TRUE(session.wait_for_text("Maps found: 2")) << session.screen_text();
  EXPECT_NE(session.row_text(1).find("mapbrowser -- browse your maps"), std::string::npos);
  EXPECT_EQ(session.cell(1, 1).background, 2);
  EXPECT_NE(session.row_text(2).find("E1L1.MAP"), std::string::npos) << session.screen_text();
  EXPECT_NE(session.row_text(24).find("Press [F1] for Help"), std::string::npos);
  EXPECT_TRUE(fs::exists(maps / "newboard.qzv"));

  session.send("\x1b");
  ASSERT_NE(session.wait_exit(), -1) << session.screen_text();
  EXPECT_EQ(session.exit_code(), 0) << session.screen_text();
  EXPECT_FALSE(fs::exists(maps / "dirlist.qzv"));
  EXPECT_TRUE(fs::exists(maps / "newboard.map"));
  EXPECT_FALSE(fs::exists(maps / "newboard.qzv"));
}

}  // namespace
}  // namespace mapbrowser

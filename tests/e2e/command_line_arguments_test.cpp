// The built mapbrowser asked about itself: the short and long forms of its two questions, the
// argument a refusal names, and an answer that cannot be written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/browser_in_terminal.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

struct Answer {
  int status = -1;
  std::string standardError;
};

// Runs the browser through sh with these arguments and standard output sent to `output`;
// standard error is what comes back.
Answer ask(const std::string& arguments, const std::string& output) {
  const std::string command =
      "'" + testing::browser_program() + "' " + arguments + " 2>&1 >" + output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
  Answer answer;
  if (!pipe) return answer;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) {
    answer.standardError += buffer.data();
  }
  const int status = ::pclose(pipe.release());
  answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return answer;
}

TEST(CommandLineArguments, QuestionsRefusalsAndWriteErrors) {
  const testing::TempFolder folder("mapbrowser-arguments");
  const std::string answerFile = (folder / "answer").string();
  struct Case {
    std::string arguments;
    bool fullDisk;
    int status;
    std::string answer;  // the start of standard output
    std::string error;   // a part of standard error; empty: nothing at all
  };
  const Case cases[] = {
      {"-h", false, 0, "usage: mapbrowser", ""},
      {"--help", false, 0, "usage: mapbrowser", ""},
      {"-V", false, 0, "mapbrowser 0.", ""},
      {"--version", false, 0, "mapbrowser 0.", ""},
      {"--help extra", false, 2, "", "unknown argument 'extra'"},
      {"extra --help", false, 2, "", "unknown argument 'extra'"},
      {"-V -h", false, 2, "", "unexpected argument '-h' after '-V'"},
      // The option of a run changes no answer.
      {"--no-state --help", false, 0, "usage: mapbrowser", ""},
      {"-V --no-state", false, 0, "mapbrowser 0.", ""},
      {"--no-state extra", false, 2, "", "unknown argument 'extra'"},
      {"--no-state -V --no-state -h", false, 2, "", "unexpected argument '-h' after '-V'"},
      {"--no-states", false, 2, "", "unknown argument '--no-states'"},
      {"-hV", false, 2, "", "unknown argument '-hV'"},
      {"'/?'", false, 2, "", "unknown argument '/?'"},  // the Windows build's help switch
      {"--version", true, 1, "", "write error: No space left on device"},
      {"--help", true, 1, "", "write error: No space left on device"},
  };
  for (const Case& c : cases) {
    std::remove(answerFile.c_str());
    const Answer answer = ask(c.arguments, c.fullDisk ? "/dev/full" : answerFile);
    EXPECT_EQ(answer.status, c.status) << c.arguments << (c.fullDisk ? " > /dev/full" : "");
    if (!c.fullDisk) {
      const std::string shown = testing::read_file(answerFile);
      EXPECT_EQ(shown.substr(0, c.answer.size()), c.answer) << c.arguments << ": " << shown;
      if (c.answer.empty()) {
        EXPECT_EQ(shown, "") << c.arguments;
      }
    }
    if (c.error.empty()) {
      EXPECT_EQ(answer.standardError, "") << c.arguments;
    } else {
      EXPECT_NE(answer.standardError.find("mapbrowser: " + c.error), std::string::npos)
          << c.arguments << ": " << answer.standardError;
    }
  }
}

// The help names every key of the browser, the map view's and the find line's included, each
// at the start of a row of the key table or in the text about its mode, and how to keep no
// notes; and it fits a screen.
TEST(CommandLineArguments, HelpNamesEveryKey) {
  const testing::TempFolder folder("mapbrowser-arguments");
  const std::string answerFile = (folder / "answer").string();
  ASSERT_EQ(ask("--help", answerFile).status, 0);
  const std::string help = testing::read_file(answerFile);
  const char* const keyRows[] = {
      "arrows", "Page Up, Page Down", "Home, End", "P",  "M", "E", "F3, V", "T",
      "/",      "F, S, H, R",         "F1",        "Esc"};
  for (const char* key : keyRows) {
    EXPECT_NE(help.find(std::string("\n  ") + key + "  "), std::string::npos) << key << "\n"
                                                                              << help;
  }
  const char* const keysInText[] = {"Ctrl-L", "Backspace",  "Down and Up",
                                    "Enter",  "--no-state", "MAPBROWSER_NO_STATE=1"};
  for (const char* key : keysInText) {
    EXPECT_NE(help.find(key), std::string::npos) << key << "\n" << help;
  }
  // A line of 80 takes two rows on a console that wraps; 24 lines keep the usage line on a
  // screen of 25 rows.
  std::size_t lines = 0;
  for (std::size_t start = 0; start < help.size(); ++lines) {
    const std::size_t end = help.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LT(end - start, 80u) << help.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_LE(lines, 24u) << help;
}

}  // namespace
}  // namespace mapbrowser

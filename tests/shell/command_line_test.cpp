// Taking command lines apart, DOS wildcards, and the case style a renamed file keeps.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include "shell/rename_case.h"
#include "shell/wildcard.h"

namespace mapbrowser {
namespace {

// take_redirections cuts the redirections out of the string it is given and returns the file
// names, so each case checks both the shortened line and the result.
TEST(CommandLine, TakesOutRedirections) {
  struct Case {
    const char* line;
    const char* rest;
    const char* output;
    bool append;
    const char* input;
  };
  // Only the sign, the blanks after it and the file name go; other blanks stay. "sort < in.txt >
  // out.txt" keeps the blank before each sign and so ends in two. Of two outputs, as in "echo
  // a>one>two", the last one wins.
  const Case cases[] = {
      {"dir /b *.map>dirlist.qzv", "dir /b *.map", "dirlist.qzv", false, ""},
      {"echo hi > out.txt", "echo hi ", "out.txt", false, ""},
      {"echo hi >>log.txt", "echo hi ", "log.txt", true, ""},
      {"sort < in.txt > out.txt", "sort  ", "out.txt", false, "in.txt"},
      {"echo a>one>two", "echo a", "two", false, ""},
      {" SW -map E1L1.MAP    ", " SW -map E1L1.MAP    ", "", false, ""},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    const Redirections redirections = take_redirections(line);
    EXPECT_EQ(line, c.rest) << c.line;
    EXPECT_EQ(redirections.output, c.output) << c.line;
    EXPECT_EQ(redirections.append, c.append) << c.line;
    EXPECT_EQ(redirections.input, c.input) << c.line;
  }
}

TEST(CommandLine, SplitsTheCommandWord) {
  struct Case {
    const char* line;
    const char* word;
    // Begins with the very character that ended the word, so word and rest together give back the
    // line without its leading blanks.
    const char* rest;
  };
  // A dot ends the word in "echo.hello" but not in "swcheck.bat", so cutting at every dot would
  // break batch file names.
  const Case cases[] = {
      {" SW -map E1L1.MAP    ", "SW", " -map E1L1.MAP    "},
      {"dir/b", "dir", "/b"},
      {"ECHO.", "ECHO", "."},
      {"echo.hello", "echo", ".hello"},
      {"call swcheck.bat", "call", " swcheck.bat"},
      {"swcheck.bat one", "swcheck.bat", " one"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const CommandWords words = split_command(c.line);
    EXPECT_EQ(words.word, c.word) << c.line;
    EXPECT_EQ(words.rest, c.rest) << c.line;
  }
  // A run of blanks or a tab separates arguments, and blanks at either end add no empty one.
  EXPECT_EQ(split_arguments("  -map\tE1L1.MAP     "),
            (std::vector<std::string>{"-map", "E1L1.MAP"}));
}

TEST(Wildcard, MatchesTheDosWay) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // Case does not count. A "?" also matches a missing character at the end of the base, so "E1L?"
  // takes E1L but not E1L12. "*.*" takes README although it has no dot, while "*.map" refuses a
  // bare MAP.
  const Case cases[] = {
      {"*.map", "E1L1.MAP", true},      {"*.map", "MY_B~632.MAP", true},
      {"*.map", "DIRLIST.QZV", false},  {"*.map", "MAP", false},
      {"*.*", "README", true},          {"*", "E1L1.MAP", true},
      {"E1L?.MAP", "E1L1.MAP", true},   {"E1L?.MAP", "E1L.MAP", true},
      {"E1L?.MAP", "E1L12.MAP", false}, {"E*.M*", "E1L1.MAP", true},
      {"E*X.MAP", "E1L1.MAP", true},  // DOS ignores what follows a "*"
      {"README", "README", true},       {"README", "README.TXT", false},
      {"*.ma", "E1L1.MAP", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matches_wildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
  }
}

// A listing of the extension that a pattern fixes skips the test of each name only where the
// pattern takes any name of that extension.
TEST(Wildcard, TellsPatternsThatTakeEveryNameOfTheirExtension) {
  struct Case {
    const char* pattern;
    bool everyName;
  };
  // Eight "?" cover a full DOS base name, seven miss MY_B~632. "*." fixes the empty extension,
  // whereas "*" and "*.*" fix none.
  const Case cases[] = {
      {"*.map", true},     {"????????.MAP", true}, {"*.", true},     {"*.*", false},
      {"*", false},        {"A*.MAP", false},      {"*.M?P", false}, {"???????.MAP", false},
      {"E1L1.MAP", false}, {"*.M*", false},        {"*X.MAP", true},
  };
  for (const Case& c : cases) {
    const WildcardPattern pattern(c.pattern);
    EXPECT_EQ(pattern.matches_every_name_of_its_extension(), c.everyName) << c.pattern;
    // Its claim holds for names of every length with the extension it fixes.
    if (c.everyName) {
      // The extension must be there for every such pattern, even when it is empty.
      const std::string extension = fixed_extension(c.pattern).value();
      for (const char* base : {"A", "E1L1", "MY_B~632", "~1234567"}) {
        // With an empty extension the dot goes too: "*." is tried on "A", not "A.".
        const std::string name = extension.empty() ? base : std::string(base) + "." + extension;
        EXPECT_TRUE(pattern.matches(name)) << c.pattern << " " << name;
      }
    }
  }
}

TEST(RenameCase, KeepsTheCaseStyleBothWays) {
  struct Case {
    const char* oldHost;
    const char* newShort;
    const char* host;
  };
  // The new short name is all upper case, so the style can come only from the old host name.
  // NewBoard.Map becomes NewBoard.Qzv and then NewBoard.Map again, so renaming there and back
  // loses nothing. The digits of 123 show no case, and the new base comes out in capitals like the
  // extension.
  const Case cases[] = {
      {"newboard.map", "NEWBOARD.QZV", "newboard.qzv"},
      {"newboard.qzv", "NEWBOARD.MAP", "newboard.map"},
      {"NEWBOARD.MAP", "NEWBOARD.QZV", "NEWBOARD.QZV"},
      {"NEWBOARD.QZV", "NEWBOARD.MAP", "NEWBOARD.MAP"},
      {"NewBoard.Map", "NEWBOARD.QZV", "NewBoard.Qzv"},
      {"NewBoard.Qzv", "NEWBOARD.MAP", "NewBoard.Map"},
      {"a.map", "LONGER.MAP", "longer.map"},
      {"123.MAP", "ABCDE.MAP", "ABCDE.MAP"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(styled_host_name(c.oldHost, c.newShort), c.host) << c.oldHost;
}

}  // namespace
}  // namespace mapbrowser

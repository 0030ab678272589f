// The quoting of a command line, checked against the parser that programs use to split it
// again: every argument must come back from CommandLineToArgvW exactly as it went in.
#include "host/windows/command_line_quoting.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <string>
#include <vector>

namespace mapbrowser {
namespace {

std::vector<std::wstring> split_again(const std::wstring& line) {
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::wstring> out;
  if (words == nullptr) return out;
  for (int i = 0; i < count; ++i) out.emplace_back(words[i]);
  ::LocalFree(words);
  return out;
}

TEST(CommandLineQuoting, EveryArgumentComesBackAsItWas) {
  const std::vector<std::wstring> hard = {
      L"plain",
      L"",
      L"two words",
      L"\ttab",
      L"line\nfeed",
      L"vertical\vtab",
      L"\"",
      L"\"\"",
      L"say \"hi\"",
      L"\\",
      L"\\\\",
      L"trailing\\",
      L"trailing space\\",
      L"trailing two\\\\",
      L"back\\\"quote",
      L"back\\\\\"quote",
      L"\\\\\\\"three",
      L"C:\\Program Files\\Game\\",
      L"\\\\server\\share\\",
      L"a\\b\\c",
      L"-map",
      L"E1L1.MAP    ",
      L" leading",
      L"caf\u00e9 \u00fcber \u4e16\u754c",
      L"%PATH% & | < > ^",
  };
  const std::wstring program = L"C:\\Games\\Shadow Port\\sw.exe";
  // One at a time, so a failure names its argument, and then all together, so that no
  // argument's quoting leaks into the next one's.
  for (const std::wstring& argument : hard) {
    const std::wstring line = command_line(program, {L"-map", argument, L"last"});
    const std::vector<std::wstring> expected = {program, L"-map", argument, L"last"};
    EXPECT_EQ(split_again(line), expected) << line;
  }
  std::vector<std::wstring> all = {program};
  all.insert(all.end(), hard.begin(), hard.end());
  EXPECT_EQ(split_again(command_line(program, hard)), all);
}

TEST(CommandLineQuoting, PlainArgumentsStayUnquoted) {
  // What a person reading a process list sees: quotes only where they are needed.
  EXPECT_EQ(command_line(L"C:\\sw.exe", {L"-monst", L"-map", L"E1L1.MAP"}),
            L"\"C:\\sw.exe\" -monst -map E1L1.MAP");
  EXPECT_EQ(quote_argument(L"a\\b"), L"a\\b");
  EXPECT_EQ(quote_argument(L""), L"\"\"");
  EXPECT_EQ(quote_argument(L"a b\\"), L"\"a b\\\\\"");
}

}  // namespace
}  // namespace mapbrowser

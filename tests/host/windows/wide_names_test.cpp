// Names between UTF-16 and UTF-8: the bytes of a valid name are those it has on Linux, and any
// wide name, a broken one included, comes back unchanged.
#include "host/windows/wide_names.h"

#include <gtest/gtest.h>

#include <string>

namespace mapbrowser {
namespace {

std::string bytes(std::u8string_view text) {
  return std::string(text.begin(), text.end());
}

TEST(WideNames, ValidNamesGiveTheirUtf8Bytes) {
  struct Case {
    std::wstring wide;
    std::string narrow;
  };
  const Case cases[] = {
      {L"E1L1.MAP", "E1L1.MAP"},
      {L"caf\u00e9.map", bytes(u8"caf\u00e9.map")},
      {L"\u4e16\u754c.map", bytes(u8"\u4e16\u754c.map")},
      {L"\U0001F600.map", bytes(u8"\U0001F600.map")},
      {L"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(narrow(c.wide), c.narrow);
    EXPECT_EQ(widen(c.narrow), c.wide);
  }
}

TEST(WideNames, BrokenWideNamesComeBackUnchanged) {
  const std::wstring cases[] = {
      std::wstring(1, wchar_t(0xD800)),
      std::wstring{L'a', wchar_t(0xDC00), L'b'},
      std::wstring{wchar_t(0xDBFF), wchar_t(0xDBFF), wchar_t(0xDFFF)},
      std::wstring{wchar_t(0xDFFF), wchar_t(0xD800)},
  };
  for (const std::wstring& wide : cases) EXPECT_EQ(widen(narrow(wide)), wide);
}

TEST(WideNames, BytesThatAreNoUtf8BecomeReplacements) {
  const std::wstring replaced(1, wchar_t(0xFFFD));
  EXPECT_EQ(widen("\xff"), replaced);
  EXPECT_EQ(widen("a\xc3"), L"a" + replaced);                                       // cut short
  EXPECT_EQ(widen("\xc0\xaf"), replaced + replaced);                                // overlong
  EXPECT_EQ(widen("\xf4\x90\x80\x80"), replaced + replaced + replaced + replaced);  // past U+10FFFF
}

}  // namespace
}  // namespace mapbrowser

// The find line's lower case beyond ASCII, from its own table.
#include "console/letter_case.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <clocale>
#include <cwctype>
#endif

namespace mapbrowser {
namespace {

TEST(LetterCase, LowersTheLettersOfItsScripts) {
  struct Case {
    char32_t letter;
    char32_t lower;
  };
  const Case cases[] = {
      {U'A', U'a'},           {U'z', U'z'},
      {U'\u00c9', U'\u00e9'},  // É
      {U'\u00d7', U'\u00d7'},  // the multiplication sign between the capitals
      {U'\u00df', U'\u00df'},  // ß has no capital here
      {U'\u0178', U'\u00ff'},  // Ÿ, whose ÿ is in Latin-1
      {U'\u0141', U'\u0142'},  // Ł
      {U'\u03a3', U'\u03c3'}, {U'\u03c2', U'\u03c3'},  // Σ, and the final sigma as sigma
      {U'\u038f', U'\u03ce'},                          // Ώ
      {U'\u0413', U'\u0433'}, {U'\u0401', U'\u0451'},  // Г, Ё
      {U'\u04c1', U'\u04c2'}, {U'\u04c2', U'\u04c2'},  // a run of pairs from an odd letter
      {U'\u0531', U'\u0561'},                          // Armenian
      {U'\u1ea0', U'\u1ea1'},                          // Vietnamese
      {U'\uff21', U'\uff41'},                          // fullwidth A
      {U'\u4e2d', U'\u4e2d'}, {U'\U0001F600', U'\U0001F600'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lower_letter(c.letter), c.lower) << static_cast<unsigned>(c.letter);
  }
}

// Against the C library's lower case of its Unicode locale, which the table stands in for: in
// the blocks it covers whole they agree, and elsewhere it lowers nothing the library would not.
TEST(LetterCase, AgreesWithTheCLibraryWhereItLowers) {
#if defined(_WIN32)
  GTEST_SKIP() << "the Windows C library's case table is its own";
#else
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  const auto whole = [](char32_t c) {
    return (c < 0x180 && c != 0x130) || (c >= 0x400 && c <= 0x52F) || (c >= 0x531 && c <= 0x556) ||
           (c >= 0x1E00 && c <= 0x1EFF && c != 0x1E9E) || (c >= 0xFF21 && c <= 0xFF3A);
  };
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (c == 0x3C2) continue;  // the final sigma, lowered to sigma on purpose
    const auto library = static_cast<char32_t>(std::towlower(static_cast<wint_t>(c)));
    const char32_t ours = lower_letter(c);
    if (whole(c)) {
      EXPECT_EQ(ours, library) << std::hex << static_cast<unsigned>(c);
    } else if (ours != c) {
      EXPECT_EQ(ours, library) << std::hex << static_cast<unsigned>(c);
    }
  }
  std::setlocale(LC_CTYPE, "C");
#endif
}

}  // namespace
}  // namespace mapbrowser

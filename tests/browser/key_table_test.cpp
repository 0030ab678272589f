// How a key read (a keyString) is matched against the rows of the key tables: an extended key
// only by its scan code, one byte by its code, a letter in either case, a letter on a name only
// when the highlight is on one, and the first table that holds the key wins.
#include "browser/key_table.h"

#include <gtest/gtest.h>

#include <string>

#include "console/key_codes.h"

namespace mapbrowser {
namespace {

std::string extended(int scanCode) {
  return std::string{'\0', static_cast<char>(scanCode)};
}

constexpr KeyEffect first_keys[] = {
    {KeyKind::extended_key, scan::down, KeyAction::cursor_row, +1},
    {KeyKind::byte_key, 27, KeyAction::next, 0, Next::quit},
};
constexpr KeyEffect second_keys[] = {
    {KeyKind::byte_key, 27, KeyAction::close_view},
    {KeyKind::letter_on_a_name, 'p', KeyAction::next, 0, Next::play_map},
    {KeyKind::letter, 'v', KeyAction::open_view},
    {KeyKind::byte_key, '/', KeyAction::open_find},
};

TEST(KeyTable, TheRowAKeyMatches) {
  struct Case {
    std::string key;
    bool onAName;
    const KeyEffect* row;  // null: no row
  };
  const Case cases[] = {
      {extended(scan::down), true, &first_keys[0]},
      // The first table's Esc, not the second's.
      {"\x1b", true, &first_keys[1]},
      {"p", true, &second_keys[1]},
      {"P", true, &second_keys[1]},
      {"p", false, nullptr},
      {"V", false, &second_keys[2]},
      {"v", false, &second_keys[2]},
      {"/", false, &second_keys[3]},
      // Down's scan code is the code of P: an extended key is never a letter.
      {extended('P'), true, &first_keys[0]},
      {extended('v'), true, nullptr},
      // A character of more than one byte, and an empty key, match nothing.
      {"\xc3\xa9", true, nullptr},
      {"", true, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_key(c.key, {first_keys, second_keys}, c.onAName), c.row)
        << "key of " << c.key.size() << " bytes, code " << (c.key.empty() ? -1 : c.key.back());
  }
}

TEST(KeyTable, ATableLeftOutIsNotTried) {
  EXPECT_EQ(find_key("\x1b", {second_keys}, true), &second_keys[0]);
  EXPECT_EQ(find_key(extended(scan::down), {second_keys}, true), nullptr);
}

}  // namespace
}  // namespace mapbrowser

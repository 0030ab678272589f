// Text values and the text store: the operations, their errors, and the room every value takes.
#include "console/text_value.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console_run.h"
#include "console/failure.h"
#include "console/text_store.h"

namespace mapbrowser {
namespace {

// Checks the text operations by their results, by the error codes they raise and by the room their
// values take in the text store. error_of runs one operation and turns an ErrorRaised into its
// code, or gives 0 when nothing was raised; other exceptions pass through and fail the test. The
// store is reached through text_store() by tests and operations alike, so a limit set with
// set_size holds for the values made after it. The fixture checks after each test that the values
// have given their room back.
int error_of(const auto& operation) {
  try {
    operation();
  } catch (const ErrorRaised& raised) {
    return raised.code;
  }
  return 0;
}

class TextValueTest : public ::testing::Test {
 protected:
  // Runs when the locals of the test body are already destroyed, so room still in use belongs to a
  // lost value. The set_size call ends the small limits some tests set, which would otherwise
  // carry over to the next test.
  void TearDown() override {
    EXPECT_EQ(store().in_use(), 0u) << "a value was not given back";
    EXPECT_EQ(store().intermediates(), 0);
    store().set_size();
  }
  static TextStore& store() { return text_store(); }
};

// A count beyond the length gives the whole text, so 16 from 12 spaces gives 12. Zero gives the
// empty text, and a negative count is an error.
TEST_F(TextValueTest, RightPartOfTheSlotSpaces) {
  const std::string_view spaces = "            ";
  struct Case {
    int count;
    std::size_t length;
  };
  for (const Case& c : {Case{4, 4}, Case{12, 12}, Case{16, 12}, Case{0, 0}}) {
    EXPECT_EQ(right_part(spaces, c.count).view(), std::string(c.length, ' ')) << c.count;
  }
  EXPECT_EQ(right_part("abcdef", 2).view(), "ef");
  EXPECT_EQ(error_of([&] { right_part(spaces, -1); }), error::illegal_function_call);
}

TEST_F(TextValueTest, CodesAndLowerCase) {
  EXPECT_EQ(char_from_code(0).view(), std::string(1, '\0'));
  EXPECT_EQ(char_from_code(255).view(), "\xFF");
  EXPECT_EQ(error_of([] { char_from_code(256); }), error::illegal_function_call);
  EXPECT_EQ(error_of([] { char_from_code(-1); }), error::illegal_function_call);
  EXPECT_EQ(code_of_first(" x"), 32);
  // Bytes above 127 count as 128 to 255, not as negative numbers.
  EXPECT_EQ(code_of_first("\xE9"), 233);
  EXPECT_EQ(error_of([] { code_of_first(""); }), error::illegal_function_call);
  EXPECT_EQ(to_lower("P").view(), "p");
  EXPECT_EQ(to_lower("1").view(), "1");
  EXPECT_EQ(to_lower("\x8E").view(), "\x8E");
  // The characters just before A and just after Z show that the range converted ends exactly at
  // those letters.
  EXPECT_EQ(to_lower("AZaz@[").view(), "azaz@[");
  EXPECT_EQ(text_length("E1L1.MAP"), 8);
}

// Such a key is two characters, code 0 and a second code. 80 is also the code of P and 77 that of
// M, so a comparison that skipped the zero would mix them up.
TEST_F(TextValueTest, ExtendedKeysNeverEqualOrdinaryOnes) {
  const TextValue down = concat_text(char_from_code(0), char_from_code(80));
  EXPECT_FALSE(text_equal(down, "P"));
  EXPECT_FALSE(text_equal(to_lower(concat_text(char_from_code(0), char_from_code(77))), "m"));
  // The length is given because a string built from the literal alone would end at its leading
  // zero.
  EXPECT_TRUE(text_equal(down, std::string("\0P", 2)));
  EXPECT_TRUE(text_equal("", ""));
  EXPECT_FALSE(text_equal("", " "));
}

// The longest text is 32,767 characters: 16,384 twice is one too many, 16,384 + 16,383 just fits.
TEST_F(TextValueTest, ConcatLimit) {
  const std::string half(16384, 'a');
  EXPECT_EQ(error_of([&] { concat_text(half, half); }), error::illegal_function_call);
  EXPECT_EQ(concat_text(half, std::string(16383, 'b')).length(), 32767u);
}

// A text that is not empty takes its length plus 2, rounded up to an even number: 1 takes 4, and
// both 3 and 4 take 6. The empty text takes nothing.
TEST_F(TextValueTest, ValuesAreCopiesAndTakeTheirRoom) {
  EXPECT_EQ(TextStore::room_for(0), 0u);
  EXPECT_EQ(TextStore::room_for(1), 4u);
  EXPECT_EQ(TextStore::room_for(1680), 1682u);
  TextValue first;
  TextValue second;
  assign_text(first, "abc");  // a constant is copied in
  EXPECT_EQ(store().in_use(), 6u);
  assign_text(second, first.view());
  // The old value is an operand of the new one, so it has to stay intact until the joined text is
  // complete.
  assign_text(first, concat_text(first, "d"));
  EXPECT_EQ(first.view(), "abcd");
  EXPECT_EQ(second.view(), "abc");
  EXPECT_EQ(store().in_use(), 6u + 6u);
  EXPECT_EQ(store().intermediates(), 0);
  TextValue copy = second;
  EXPECT_EQ(store().in_use(), 18u);
}

TEST_F(TextValueTest, StoreRunsOutWithError14AndGivesRoomBack) {
  store().set_size(100);
  {
    TextValue big;
    assign_text(big, std::string(90, 'x'));
    EXPECT_EQ(store().in_use(), 92u);
    // 92 of the 100 bytes are taken, and eight letters need 10. The failed operation leaves no
    // intermediate behind.
    EXPECT_EQ(error_of([] { to_lower("ABCDEFGH"); }), error::out_of_string_space);
    EXPECT_EQ(store().intermediates(), 0);
    // Replacing a value needs room for the new one while the old one is still there.
    EXPECT_EQ(error_of([&] { assign_text(big, std::string(10, 'y')); }),
              error::out_of_string_space);
    EXPECT_EQ(big.view(), std::string(90, 'x'));
  }
  EXPECT_EQ(store().in_use(), 0u);
}

TEST_F(TextValueTest, TwentyIntermediatesAtMost) {
  // Results moved into the vector still count as intermediates, so they use up the limit until
  // clear() destroys them.
  std::vector<TextValue> held;
  for (int i = 0; i < TextStore::intermediate_limit; ++i) held.push_back(char_from_code(65));
  EXPECT_EQ(error_of([] { char_from_code(66); }), error::string_formula_too_complex);
  held.clear();
  EXPECT_EQ(char_from_code(66).view(), "B");
}

// With 600 bytes one file fits and a second is refused by a false result, not by an error. What is
// left is also less than the 52 bytes that 50 characters need.
TEST_F(TextValueTest, OpenFilesTakeTheirBufferAndRecord) {
  store().set_size(600);
  ASSERT_TRUE(store().take_file());
  EXPECT_EQ(store().in_use(), TextStore::file_buffer_size + TextStore::file_record_size);
  EXPECT_FALSE(store().take_file());
  EXPECT_EQ(error_of([] {
              TextValue v;
              assign_text(v, std::string(50, 'a'));
            }),
            error::out_of_string_space);
  store().give_back_file();
  EXPECT_EQ(store().in_use(), 0u);
}

// Adding one name to a page holds the old page, the page joined with the name, the slot's
// spaces and the new page at the same time: about three times the page.
TEST_F(TextValueTest, PageBuildingPeakIsThreePagesAndTheSlot) {
  TextValue page;
  TextValue entry;
  assign_text(page, std::string(1600, 'n'));
  assign_text(entry, "E1L1.MAP");
  const std::size_t held = TextStore::room_for(1600) + TextStore::room_for(8);
  // Exactly the room for the peak: old page, page + entry, 8 spaces, new page.
  const std::size_t peak =
      held + TextStore::room_for(1608) + TextStore::room_for(8) + TextStore::room_for(1616);
  // In numbers: 1,602 + 10 held, then 1,610 + 10 + 1,618, together 4,850. The assignment has to
  // take over the joined text, as one more copy of it would not fit.
  store().set_size(peak);
  const std::string_view spaces = "            ";
  assign_text(page,
              concat_text(concat_text(page, entry), right_part(spaces, 16 - text_length(entry))));
  EXPECT_EQ(page.length(), 1616u);
  EXPECT_EQ(store().in_use(), TextStore::room_for(1616) + TextStore::room_for(8));

  store().set_size(store().in_use());  // now exactly full: one byte short for the next name
  // The first join already finds no room, so the page keeps its 1,616 characters and no
  // intermediate stays.
  EXPECT_EQ(error_of([&] {
              assign_text(page, concat_text(concat_text(page, entry),
                                            right_part(spaces, 16 - text_length(entry))));
            }),
            error::out_of_string_space);
  EXPECT_EQ(page.length(), 1616u);
  EXPECT_EQ(store().intermediates(), 0);
}

}  // namespace
}  // namespace mapbrowser

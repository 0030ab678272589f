// The Linux virtual terminal's modifiers turn plain keys into the PC's modified ones.
#include "host/terminal/linux_vt_modifiers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "console/key_codes.h"

namespace mapbrowser {
namespace {

TEST(LinuxVtModifiers, PlainKeysBecomeThePcsModifiedKeys) {
  using namespace vt_modifier;
  struct Case {
    int plain;
    int modifiers;
    int expected;  // 0: the key is dropped
  };
  // Where two modifiers are held, Alt outranks Ctrl and Ctrl outranks Shift: 59 with Ctrl and
  // Shift gives 94, with Alt and Ctrl 104. Shift leaves cursor key 75 as it is, while Alt drops
  // it; Ctrl drops 72 and 80.
  const Case cases[] = {
      {59, shift, 84},  {59, ctrl, 94},         {59, alt, 104},        {68, shift, 93},
      {68, alt, 113},   {59, ctrl | shift, 94}, {59, alt | ctrl, 104}, {133, 0, 133},
      {133, shift, 84}, {134, shift, 85},  // the keymap's Shift-F1/F2
      {133, ctrl, 137}, {134, alt, 140},        {75, ctrl, 115},       {77, ctrl, 116},
      {79, ctrl, 117},  {81, ctrl, 118},        {71, ctrl, 119},       {73, ctrl, 132},
      {72, ctrl, 0},    {80, ctrl, 0},          {75, alt, 0},          {75, shift, 75},
      {72, 0, 72},
  };
  for (const Case& c : cases) {
    // 0 is only the table's mark; a dropped key comes back as an empty string, so 0 must not go
    // through extended_key.
    const std::string expected = c.expected == 0 ? "" : scan::extended_key(c.expected);
    EXPECT_EQ(with_vt_modifiers(scan::extended_key(c.plain), c.modifiers), expected)
        << c.plain << " with " << c.modifiers;
  }
}

TEST(LinuxVtModifiers, OrdinaryKeysAndOtherCodesStayAsTheyAre) {
  // Codes 15 and 30 are Shift-Tab and Alt-A, which already carry their modifier.
  for (const std::string& key :
       {std::string("p"), std::string("\x1b"), scan::extended_key(15), scan::extended_key(30)}) {
    EXPECT_EQ(with_vt_modifiers(key, vt_modifier::ctrl | vt_modifier::alt), key);
  }
}

TEST(LinuxVtModifiers, APseudoTerminalIsNoLinuxVirtualTerminal) {
  // O_NOCTTY keeps the new terminal from becoming the test process's controlling terminal.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  // -1 differs from 0, which means no modifier held. EXPECT lets a failure still reach the close.
  EXPECT_EQ(vt_modifiers(master), -1);
  ::close(master);
}

}  // namespace
}  // namespace mapbrowser

// mapshell's environment on Windows: what SET sets is what %NAME% and the PATH search read back,
// in UTF-8 whatever the system's code page, with names that match without regard to case.
#include "host/common/shell_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace mapbrowser {
namespace {

TEST(ShellEnvironment, WhatIsSetReadsBackWhole) {
  const std::string value =
      "C:\\Spiele\\\xc3\x9c"
      "ber \xe4\xb8\x96\xe7\x95\x8c";
  ASSERT_TRUE(set_environment_entry("MAPBROWSER_TEST_DIR", value));
  EXPECT_EQ(environment_value("MAPBROWSER_TEST_DIR"), value);
  EXPECT_EQ(environment_value("mapbrowser_test_dir"), value);
  const std::vector<std::string> entries = environment_entries();
  EXPECT_NE(std::find(entries.begin(), entries.end(), "MAPBROWSER_TEST_DIR=" + value),
            entries.end());
  ASSERT_TRUE(set_environment_entry("MAPBROWSER_TEST_DIR", ""));
  EXPECT_EQ(environment_value("MAPBROWSER_TEST_DIR"), std::nullopt);
}

}  // namespace
}  // namespace mapbrowser

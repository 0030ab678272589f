// What the browser makes of the folder's entries: lengths beyond 32 bits, entries that are not
// files, and a listing that could not be written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/browser_session.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
namespace keys = testing::keys;

void expect_folder_put_back(const BrowserSession& session) {
  EXPECT_EQ(session.read_file("newboard.map"), "board");
  EXPECT_FALSE(session.exists("newboard.qzv"));
  EXPECT_FALSE(session.exists("dirlist.qzv"));
}

TEST(FolderEntries, AMapLongerThan32BitsIsAnOverflow) {
  for (const std::int64_t size : {(std::int64_t{4} << 30) + 2048, std::int64_t{40} << 30}) {
    SCOPED_TRACE(size);
    BrowserSession session;
    session.write_sized_file("huge.map", size);  // sparse: costs no disk
    session.write_file("newboard.map", "board");
    session.keys({keys::esc});
    EXPECT_EQ(session.run(), 6);
    EXPECT_NE(session.report.find("Overflow"), std::string::npos) << session.report;
    expect_folder_put_back(session);
  }
}

}  // namespace
}  // namespace mapbrowser

// The 8.3 name under which a DOS view lists a file of its top folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/dos_folder_view.h"

namespace mapbrowser::testing {

// Empty when the view does not list that host name.
inline std::string listed_short_name(DosFolderView& view, const std::string& hostName,
                                     bool withDetails = false) {
  std::vector<DosEntry> entries;
  EXPECT_EQ(view.list("C:\\", entries, withDetails), 0);
  for (const DosEntry& entry : entries) {
    if (entry.hostName == hostName) return entry.shortName;
  }
  return "";
}

}  // namespace mapbrowser::testing

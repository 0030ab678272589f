// One folder's names and the 8.3 names the DOS view lists them under, in listing order. Every
// platform's view must list them exactly so, which is what lets a map folder move between
// Linux and Windows and keep its names. The host names are valid on both systems (no case
// twins, nothing Windows refuses); those starting with a dot are not listed at all.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/dos_folder_view.h"
#include "host/common/dos_names.h"

namespace mapbrowser::testing_support {

struct ListedName {
  std::string_view hostName;  // UTF-8
  std::string_view shortName;
  bool isDirectory;
};

inline constexpr std::array<ListedName, 23> shared_listing{{
    {"a+b.map", "AB~XNP.MAP", false},
    {"Boss.Map", "BOSS.MAP", false},
    {"[brackets].map", "BRAC~1LZ.MAP", false},
    {"caf\xc3\xa9.map", "CAF~ZP6.MAP", false},
    // The plain name CAST~GFD.MAP keeps its name: this one's first alias goes to the next.
    {"castle_of_doom_final.map", "CAST~5WG.MAP", false},
    {"castle_of_doom_final2.map", "CAST~6WY.MAP", false},
    {"castle of doom.map", "CAST~DRR.MAP", false},
    {"CAST~GFD.MAP", "CAST~GFD.MAP", false},
    {"castle_of_doom_final3.map", "CAST~MYO.MAP", false},
    {"comma,name.map", "COMM~PB1.MAP", false},
    {"-dash.map", "DASH~J7O.MAP", false},
    {"e1l1.map", "E1L1.MAP", false},
    {"E2L3.MAP", "E2L3.MAP", false},
    {"Long Folder Name", "LONG~3HP", true},
    {"longext.mapx", "LONG~H1H.MAP", false},
    {"my_big_remake_v2.map", "MY_B~632.MAP", false},
    {"newboard.map", "NEWBOARD.MAP", false},
    {"noextension", "NOEX~K4W", false},
    {"semi;colon.map", "SEMI~R1V.MAP", false},
    {"subfolder", "SUBF~YSD", true},
    {"trailing_~1.map", "TRAI~U7H.MAP", false},
    {"two.dots.map", "TWOD~GPZ.MAP", false},
    {"\xe4\xb8\x96\xe7\x95\x8c.map", "~NSB.MAP", false},
}};

// Names in the folder that the view leaves out.
inline constexpr std::array<std::string_view, 2> unlisted_names{{".hidden.map", ".git"}};

inline std::filesystem::path host_path(const std::filesystem::path& root, std::string_view name) {
  return root / std::u8string(name.begin(), name.end());
}

// The folder of the table in `root`: each file holds its own host name.
inline void make_shared_folder(const std::filesystem::path& root) {
  for (const ListedName& listed : shared_listing) {
    const std::filesystem::path path = host_path(root, listed.hostName);
    if (listed.isDirectory) {
      std::filesystem::create_directory(path);
    } else {
      std::ofstream(path, std::ios::binary) << listed.hostName;
    }
  }
  for (std::string_view name : unlisted_names) std::ofstream(host_path(root, name)) << "hidden";
}

// The view lists the folder as the table has it, and every listed file opens under its 8.3
// name as the file it was listed for.
inline void expect_shared_listing(DosFolderView& view) {
  std::vector<DosEntry> entries;
  ASSERT_EQ(view.list("C:\\", entries, true), 0);
  ASSERT_EQ(entries.size(), shared_listing.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ListedName& listed = shared_listing[i];
    EXPECT_EQ(entries[i].hostName, listed.hostName) << i;
    EXPECT_EQ(entries[i].shortName, listed.shortName) << listed.hostName;
    EXPECT_EQ(entries[i].isDirectory, listed.isDirectory) << listed.hostName;
    if (listed.isDirectory) continue;
    EXPECT_EQ(entries[i].size, static_cast<std::int64_t>(listed.hostName.size()));
    OpenOutcome opened = view.open_for_reading("C:\\" + std::string(listed.shortName));
    ASSERT_TRUE(opened.file) << listed.shortName << " error " << opened.error;
    EXPECT_EQ(opened.hostName, listed.hostName) << listed.shortName;
    // A read at a place gives those bytes and leaves the plain reads where they were.
    int error = 0;
    char some[4] = {};
    EXPECT_EQ(opened.file->read_at(1, some, sizeof some, error), 4) << listed.shortName;
    EXPECT_EQ(std::string_view(some, sizeof some), listed.hostName.substr(1, 4));
    const auto end = static_cast<std::int64_t>(listed.hostName.size());
    EXPECT_EQ(opened.file->read_at(end - 2, some, sizeof some, error), 2) << listed.shortName;
    EXPECT_EQ(opened.file->read_at(end + 10, some, sizeof some, error), 0) << listed.shortName;
    std::string content(64, '\0');
    const long got = opened.file->read(content.data(), content.size(), error);
    content.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    EXPECT_EQ(content, listed.hostName) << listed.shortName;
  }
  for (std::string_view name : unlisted_names) {
    EXPECT_EQ(view.open_for_reading("C:\\" + upper_ascii(name)).error, 53) << name;
  }
}

// The time the table's n-th file is given by set_shared_times, in seconds since 1970.
inline std::int64_t shared_time(std::size_t n) {
  return 1'600'000'000 + static_cast<std::int64_t>(n) * 86'400;
}

// Gives each file of the table its own modification time.
inline void set_shared_times(const std::filesystem::path& root) {
  for (std::size_t i = 0; i < shared_listing.size(); ++i) {
    if (shared_listing[i].isDirectory) continue;
    const std::chrono::sys_seconds when{std::chrono::seconds(shared_time(i))};
    std::filesystem::last_write_time(host_path(root, shared_listing[i].hostName),
                                     std::chrono::file_clock::from_sys(when));
  }
}

// After a file was opened, the listing gives each .MAP file of the table under its 8.3 name
// with its size (each file holds its host name) and the time set_shared_times gave it.
inline void expect_listed_files(DosFolderView& view) {
  ASSERT_TRUE(view.open_for_reading("C:\\E1L1.MAP").file);
  std::vector<std::string> got;
  view.for_each_listed_file(
      "MAP", [&got](std::string_view shortName, std::int64_t size, std::int64_t modified) {
        got.push_back(std::string(shortName) + " " + std::to_string(size) + " " +
                      std::to_string(modified));
      });
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < shared_listing.size(); ++i) {
    const ListedName& listed = shared_listing[i];
    if (!listed.shortName.ends_with(".MAP")) continue;
    expected.push_back(std::string(listed.shortName) + " " +
                       std::to_string(listed.hostName.size()) + " " +
                       std::to_string(shared_time(i)));
  }
  EXPECT_EQ(got, expected);
}

}  // namespace mapbrowser::testing_support

// The host opens the folder's notes for the run unless none are wanted: --no-state, or
// MAPBROWSER_NO_STATE set to anything but nothing or "0". Where none are wanted, the run gets
// no store at all, and no state folder is made.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "host/common/folder_host.h"
#include "support/entries_environment.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

TEST(FolderHostNotes, OpenedUnlessNoneAreWanted) {
  struct Case {
    bool noStateOption;
    std::optional<std::string> noStateEntry;
    bool kept;
  };
  const Case cases[] = {
      {false, std::nullopt, true}, {false, "", true},     {false, "0", true},
      {false, "1", false},         {false, "yes", false}, {true, std::nullopt, false},
      {true, "0", false},
  };
  const fs::path base =
      fs::temp_directory_path() /
      ("mapbrowser-host-notes-" +
       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (const Case& c : cases) {
    const std::string what = std::string(c.noStateOption ? "--no-state, " : "") +
                             (c.noStateEntry ? "MAPBROWSER_NO_STATE=" + *c.noStateEntry : "");
    fs::remove_all(base);
    fs::create_directories(base / "maps");
    auto environment = std::make_unique<testing::EntriesEnvironment>();
    environment->entries = {{"XDG_STATE_HOME", text_of(base / "state")},
                            {"LOCALAPPDATA", text_of(base / "state")}};
    if (c.noStateEntry) environment->entries["MAPBROWSER_NO_STATE"] = *c.noStateEntry;
    {
      FolderHost host(text_of(base / "maps"));
      ASSERT_TRUE(host.open_folder(std::move(environment), {c.noStateOption})) << what;
      ASSERT_EQ(host.notes != nullptr, c.kept) << what;
      if (c.kept) {
        FolderNotesData notes;
        EXPECT_EQ(host.notes->read(notes), FolderNotes::ReadOutcome::none) << what;
        notes.lastHighlighted = "E1L1.MAP";
        EXPECT_TRUE(host.notes->write(notes)) << what;
      }
    }
    EXPECT_EQ(fs::exists(base / "state"), c.kept) << what;
  }
  fs::remove_all(base);
}

}  // namespace
}  // namespace mapbrowser

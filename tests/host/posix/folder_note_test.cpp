// The browser's note on the map it launches: the interpreter takes it for that name while the
// folder keeps its stamp, and reads the folder as before once the folder has changed.
#include "host/common/folder_note.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "host/common/dos_folder_view.h"
#include "host/common/host_tree.h"
#include "support/counting_tree.h"
#include "support/listed_short_name.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

using testing::CountingTree;

TEST(FolderNoteTest, ReadsWhatWasWrittenAndNothingElse) {
  const FolderNote note{{{1, 0x2b, 0, 0xffffffffffffffff, 5, 6}}, "CAST~JLG.MAP", "a:b c.map"};
  const std::optional<FolderNote> read = read_folder_note(write_folder_note(note));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->stamp, note.stamp);
  EXPECT_EQ(read->shortName, note.shortName);
  EXPECT_EQ(read->hostName, note.hostName);
  for (const char* bad :
       {"", "1:2:3:4:5:E1L1.MAP:e1l1.map", "1:2:3:4:5:6:E1L1.MAP", "1:2:3:4:5:6::e1l1.map",
        "1:2:3:4:5:6:E1L1.MAP:", "1:2:3:4:5:x:A:a", "1:2:3:4:5:6:E1L1.MAP:../e1l1.map",
        "1:2:3:4:5:6:E1L1.MAP:..", "1:2:3:4:5:6:E1L1.MAP:."}) {
    EXPECT_FALSE(read_folder_note(bad)) << bad;
  }
}

class FolderNoteViewTest : public ::testing::Test {
 protected:
  // The note the browser's view gives after opening the name.
  std::string browser_note(const std::string& name) {
    DosFolderView browser(open_host_tree(root.string()));
    EXPECT_TRUE(browser.open_for_reading("C:\\" + name).file) << name;
    const std::optional<FolderNote>& note = browser.last_opened_note();
    EXPECT_TRUE(note) << name;
    return note ? write_folder_note(*note) : std::string();
  }
  // The interpreter's view, told the note.
  std::unique_ptr<DosFolderView> interpreter(const std::string& note) {
    auto view =
        std::make_unique<DosFolderView>(std::make_unique<CountingTree>(root.string(), reads));
    const std::optional<FolderNote> read = read_folder_note(note);
    EXPECT_TRUE(read) << note;
    if (read) view->take_note(*read);
    return view;
  }

  testing::TempFolder root{"foldernote"};
  int reads = 0;
};

TEST_F(FolderNoteViewTest, TheNotedNameIsFoundWithoutAReadWhileTheFolderIsUnchanged) {
  root.write("castle of doom.map");
  root.write("e1l1.map");
  for (int i = 0; i < 50; ++i) root.write("filler" + std::to_string(i) + ".map");
  DosFolderView lister(open_host_tree(root.string()));
  const std::string alias = testing::listed_short_name(lister, "castle of doom.map");
  for (const auto& [name, host] :
       {std::pair{std::string("E1L1.MAP"), "e1l1.map"}, std::pair{alias, "castle of doom.map"}}) {
    SCOPED_TRACE(name);
    reads = 0;
    const auto view = interpreter(browser_note(name));
    const std::optional<DosEntry> found = view->entry_named("", name);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->hostName, host);
    EXPECT_EQ(reads, 0);
    // Another name is found as without a note.
    const std::optional<DosEntry> other = view->entry_named("", "FILLER7.MAP");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->hostName, "filler7.map");
  }
}

TEST_F(FolderNoteViewTest, AfterAChangeTheFolderDecides) {
  root.write("e1l1.map");
  const std::string note = browser_note("E1L1.MAP");
  // A case twin that comes first in byte order now has the name.
  root.write("E1L1.MAP");
  fs::last_write_time(root.path(), fs::file_time_type{});  // a new stamp, whatever the clock
  const std::optional<DosEntry> found = interpreter(note)->entry_named("", "e1l1.map");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->hostName, "E1L1.MAP");

  // A change that mapshell makes forgets the note, even within one tick of the clock.
  const auto view = interpreter(browser_note("E1L1.MAP"));
  ASSERT_EQ(view->rename_entry("", "E1L1.MAP", "gone.map", false), FolderChange::done);
  const std::optional<DosEntry> after = view->entry_named("", "E1L1.MAP");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->hostName, "e1l1.map");
}

TEST_F(FolderNoteViewTest, ACraftedNoteGivesNoNameTheListingWouldNot) {
  // The folder's stamp is anyone's to read: a note with it names whatever its writer likes. It is
  // believed only for a name that the folder's own listing gives the noted 8.3 name.
  root.write("e1l1.map", "map");
  root.write("other.map");
  root.write(".hidden");
  fs::create_symlink("/etc/passwd", root / "linkout");
  fs::create_symlink("nowhere", root / "dangling");
  ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
  const std::string real = browser_note("E1L1.MAP");
  const std::string prefix = real.substr(0, real.rfind(':') + 1);
  for (const char* noted : {"linkout", ".hidden", "fifo", "dangling", "-rf", "other.map"}) {
    SCOPED_TRACE(noted);
    const std::optional<DosEntry> found = interpreter(prefix + noted)->entry_named("", "E1L1.MAP");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->hostName, "e1l1.map");
  }
  // Nor for an alias: the noted name is one the alias cannot stand for.
  const std::optional<FolderNote> note = read_folder_note(real);
  ASSERT_TRUE(note);
  for (const char* noted : {"linkout", "other.map"}) {
    const std::string alias = write_folder_note({note->stamp, "LINK~ABC.TXT", noted});
    EXPECT_FALSE(interpreter(alias)->entry_named("", "LINK~ABC.TXT")) << noted;
  }
}

}  // namespace
}  // namespace mapbrowser

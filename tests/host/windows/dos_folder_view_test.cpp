// The DOS view on the Win32 file API: the same listing as on Linux, wide names, a folder that
// changes meanwhile, and the entries and refusals that are Windows' own.
#include "host/common/dos_folder_view.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "console/error_codes.h"
#include "host/common/folder_note.h"
#include "host/common/host_tree.h"
#include "host/windows/wide_names.h"
#include "support/shared_listing.h"
#include "support/temp_folder.h"
#include "support/windows/temporary_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

// Lays out real files in a folder of its own, opens a DOS view on it with open_folder_view, and
// asks the view by DOS path for listings, contents or error numbers. The fixture keeps the
// temporary folder and the helpers; each test opens its own view, because when the view is opened,
// before or after a file changes, is part of what is checked. Where links or odd names cannot be
// made, a test skips itself. Two tests go below the view and question the HostTree directly.
class WindowsFolderViewTest : public ::testing::Test {
 protected:
  void make_file(const std::string& name, const std::string& content = "") {
    std::ofstream(testing_support::host_path(root_, name), std::ios::binary) << content;
  }
  std::string root() const { return narrow(root_.wstring()); }
  // Folds both outcomes into one string, the content or "error N", so a single comparison tells
  // which came back. It reads once, 256 bytes at most, so the files given to it must be short. A
  // failed read comes back as an empty string.
  std::string read_all(DosFolderView& view, const std::string& path) {
    OpenOutcome opened = view.open_for_reading(path);
    if (!opened.file) return "error " + std::to_string(opened.error);
    std::string content(256, '\0');
    int error = 0;
    const long got = opened.file->read(content.data(), content.size(), error);
    content.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    EXPECT_EQ(opened.file->close(), 0);
    return content;
  }
  std::vector<DosEntry> list(DosFolderView& view, const char* directory = "C:\\") {
    std::vector<DosEntry> entries;
    EXPECT_EQ(view.list(directory, entries, true), 0);
    return entries;
  }

  // Declared before root_, which is initialized from it.
  testing_support::TemporaryFolder temporary_{L"folder"};
  fs::path root_ = temporary_.path();
};

TEST_F(WindowsFolderViewTest, ListsTheFolderAsLinuxDoes) {
  testing_support::make_shared_folder(root_);
  const auto folder = open_folder_view(root());
  testing_support::expect_shared_listing(*folder);
}

TEST_F(WindowsFolderViewTest, TheListingGivesTheFilesSizesAndTimes) {
  testing_support::make_shared_folder(root_);
  // Set after the files are written, because writing a file moves its time.
  testing_support::set_shared_times(root_);
  const auto folder = open_folder_view(root());
  testing_support::expect_listed_files(*folder);
}

TEST_F(WindowsFolderViewTest, ARelativeRootIsTheFolderItNames) {
  make_file("e1l1.map", "here");
  const fs::path before = fs::current_path();
  // The current folder belongs to the whole process, so it is changed only while the view is
  // opened. Reading after it is put back shows that "." was resolved at opening: a view that kept
  // the dot would now look in the wrong folder.
  fs::current_path(root_);
  const auto folder = open_folder_view(".");
  fs::current_path(before);
  EXPECT_EQ(read_all(*folder, "C:\\E1L1.MAP"), "here");
  EXPECT_EQ(folder->root_path(), root());
}

TEST_F(WindowsFolderViewTest, SubfoldersAndNamesPastTheOldPathLimit) {
  // Deeper than MAX_PATH (260) from the drive's root: the long form reaches it.
  std::string hostDirectory;
  std::string dosPath = "C:\\";
  fs::path deep = root_;
  // Each name has 34 characters, so six of them with their separators add 210 to the root's
  // length, and \Deep.Map adds 9 more.
  for (int level = 0; level < 6; ++level) {
    const std::string name = "a folder with a long name number " + std::to_string(level);
    deep /= name;
    hostDirectory += name + "/";
  }
  fs::create_directories(L"\\\\?\\" + deep.wstring());
  std::ofstream(fs::path(L"\\\\?\\" + (deep / L"Deep.Map").wstring())) << "deep";
  const auto folder = open_folder_view(root());
  // Each level holds a single entry, so its listed short name is the next step of the DOS path.
  // The aliases come from the view and are not spelled out here.
  for (int level = 0; level < 6; ++level) {
    const std::vector<DosEntry> entries = list(*folder, dosPath.c_str());
    ASSERT_EQ(entries.size(), 1u) << dosPath;
    dosPath += entries[0].shortName + "\\";
  }
  EXPECT_EQ(read_all(*folder, dosPath + "DEEP.MAP"), "deep");
  // Asked for in lower case, the file is located under the spelling on disk, relative to the root
  // and with forward slashes.
  EXPECT_EQ(folder->locate(dosPath + "deep.map").host_path(), hostDirectory + "Deep.Map");
}

TEST_F(WindowsFolderViewTest, AFolderChangedMeanwhileIsReadAgain) {
  make_file("my_big_remake_v2.map", "first");
  const auto folder = open_folder_view(root());
  ASSERT_EQ(read_all(*folder, "C:\\MY_B~632.MAP"), "first");
  // Another program (the editor) adds files: the view sees them without being told.
  make_file("e1l1.map", "new");
  EXPECT_EQ(read_all(*folder, "C:\\E1L1.MAP"), "new");
  EXPECT_EQ(list(*folder).size(), 2u);
  // A plain file takes the alias's name: the alias that the screen shows still means the file
  // it was listed for, which now has another alias, so it is not found rather than opened as
  // the other file.
  make_file("MY_B~632.MAP", "impostor");
  EXPECT_EQ(read_all(*folder, "C:\\MY_B~632.MAP"), "error 53");
  // Removed behind the view's back: a listing kept from the earlier reads must not answer for a
  // file that is gone.
  fs::remove(root_ / L"e1l1.map");
  EXPECT_EQ(read_all(*folder, "C:\\E1L1.MAP"), "error 53");
}

TEST_F(WindowsFolderViewTest, RefusalsAsTheFileServicesReportThem) {
  make_file("e1l1.map");
  make_file("locked.map", "x");
  fs::create_directory(root_ / L"sub");
  const auto folder = open_folder_view(root());
  // Held by another program that lets no one else read it.
  const HANDLE held = ::CreateFileW((root_ / L"locked.map").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  struct Case {
    const char* path;
    int error;
  };
  // A missing last part is file_not_found. A missing folder before it, or a file used as a folder,
  // is path_not_found.
  const Case cases[] = {
      {"C:\\MISSING.MAP", error::file_not_found},  {"C:\\NODIR\\E1L1.MAP", error::path_not_found},
      {"C:\\E1L1.MAP\\X", error::path_not_found},  {"C:\\SUB", error::path_file_access_error},
      {"D:\\E1L1.MAP", error::device_unavailable}, {"C:\\LOCKED.MAP", error::permission_denied},
  };
  for (const Case& c : cases) {
    const OpenOutcome opened = folder->open_for_reading(c.path);
    EXPECT_FALSE(opened.file) << c.path;
    EXPECT_EQ(opened.error, c.error) << c.path;
  }
  ::CloseHandle(held);
  // The same file opens once the handle is closed, so the refusal above came from the sharing
  // alone.
  EXPECT_EQ(read_all(*folder, "C:\\LOCKED.MAP"), "x");

  // Opening a view on a folder that does not exist still gives a view; the refusal comes with the
  // first use.
  const auto missing = open_folder_view(root() + "\\no such folder");
  EXPECT_EQ(missing->open_for_reading("C:\\E1L1.MAP").error, error::path_not_found);
  std::string directory;
  EXPECT_FALSE(missing->current_directory('C', directory));
}

TEST_F(WindowsFolderViewTest, TheTextBesideAMapIsFoundInTheListingTheMapsOpenKept) {
  // The two names differ in case beyond ASCII as well: the bytes C3 A9 in the map's name are the
  // small letter, C3 89 in the text's name the capital. Comparing ASCII letters alone would miss
  // the text.
  make_file("Caf\xC3\xA9 Royale.Map", "map");
  make_file("CAF\xC3\x89 ROYALE.TXT", "wide");
  make_file("held.map");
  make_file("held.txt", "held");
  make_file("dir.map");
  fs::create_directory(root_ / L"dir.txt");
  const auto folder = open_folder_view(root());
  const HANDLE held = ::CreateFileW((root_ / L"held.txt").c_str(), GENERIC_READ, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // A map is opened first, so the texts below are asked for after the view has had to look into
  // the folder.
  ASSERT_TRUE(folder->open_for_reading("C:\\HELD.MAP").file);
  OpenOutcome text = folder->open_text_beside("Caf\xC3\xA9 Royale.Map");
  ASSERT_TRUE(text.file);
  EXPECT_EQ(text.hostName, "CAF\xC3\x89 ROYALE.TXT");
  char buffer[16];
  int error = 0;
  EXPECT_EQ(text.file->read(buffer, sizeof buffer, error), 4);
  EXPECT_EQ(text.file->close(), 0);
  // One text is held by another handle, one name belongs to a folder, and the last has neither map
  // nor text. Each gives no file.
  for (const char* map : {"held.map", "dir.map", "none.map"}) {
    EXPECT_FALSE(folder->open_text_beside(map).file) << map;
  }
  ::CloseHandle(held);
}

TEST_F(WindowsFolderViewTest, OfCaseTwinsTheTextSpelledLikeTheMapIsTaken) {
  const testing::TempFolder temporary("twins");
  testing::write_file(temporary / "castle.map");
  for (const char* name : {"CASTLE.TXT", "castle.txt"}) {
    // Names that differ only in case need a folder that tells them apart; elsewhere the second
    // file cannot stand beside the first and the test is skipped.
    if (!testing::write_file_as_named(temporary / widen(name), name)) {
      GTEST_SKIP() << "this folder cannot hold case twins";
    }
  }
  const auto folder = open_folder_view(narrow(temporary.path().wstring()));
  ASSERT_TRUE(folder->open_for_reading("C:\\CASTLE.MAP").file);
  // Both texts match when case is ignored, so the exact spelling decides: "castle" from castle.map
  // picks castle.txt over CASTLE.TXT.
  const OpenOutcome text = folder->open_text_beside("castle.map");
  ASSERT_TRUE(text.file);
  EXPECT_EQ(text.hostName, "castle.txt");
}

TEST_F(WindowsFolderViewTest, LinksAreNoPartOfTheView) {
  make_file("e1l1.map", "inside");
  // A sibling of root_, so that the links lead out of the viewed folder. It is not inside the
  // fixture's folder, so the skip and the end of the test each remove it.
  const fs::path outside = root_.parent_path() / (root_.filename().wstring() + L"-outside");
  fs::create_directories(outside);
  std::ofstream(outside / L"secret.map") << "outside";
  // Lets an account without the symbolic link privilege make links where Windows is in developer
  // mode.
  constexpr DWORD unprivileged = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  const bool linked = ::CreateSymbolicLinkW((root_ / L"out").c_str(), outside.c_str(),
                                            SYMBOLIC_LINK_FLAG_DIRECTORY | unprivileged) &&
                      ::CreateSymbolicLinkW((root_ / L"secret.map").c_str(),
                                            (outside / L"secret.map").c_str(), unprivileged);
  // Wine says yes and makes none.
  if (!linked || ::GetFileAttributesW((root_ / L"secret.map").c_str()) == INVALID_FILE_ATTRIBUTES) {
    fs::remove_all(outside);
    GTEST_SKIP() << "no symbolic links can be made here";
  }
  const auto folder = open_folder_view(root());
  const std::vector<DosEntry> entries = list(*folder);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].shortName, "E1L1.MAP");
  // A link answers as if nothing were there: file_not_found as the last part of a path,
  // path_not_found as a folder on the way.
  EXPECT_EQ(folder->open_for_reading("C:\\SECRET.MAP").error, error::file_not_found);
  EXPECT_EQ(folder->open_for_reading("C:\\OUT\\SECRET.MAP").error, error::path_not_found);
  fs::remove_all(outside);
}

TEST_F(WindowsFolderViewTest, NamesWin32CannotOpenAreNoPartOfTheView) {
  // A folder that the test support can empty of such names again.
  const testing::TempFolder temporary("foreign");
  const std::string root = narrow(temporary.path().wstring());
  testing::write_file(temporary / "e1l1.map");
  // Win32 drops a trailing space or dot from a name, and takes no wildcard or control character in
  // one, so an ordinary open could not reach these files.
  for (const char* name : {"a*b.map", "tab\there.map", "space.map ", "dot.map.", "q?.map"}) {
    if (!testing::write_file_as_named(temporary / widen(name))) {
      GTEST_SKIP() << "this folder cannot hold names that Windows does not make";
    }
  }
  const auto folder = open_folder_view(root);
  const std::vector<DosEntry> entries = list(*folder);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].shortName, "E1L1.MAP");
  // Asked for by name, each is there and no entry of the view, as a device is.
  const std::unique_ptr<HostTree> tree = open_host_tree(root);
  // The names with * and ? are not asked for here; the next test shows a wildcard name coming back
  // as unknown.
  for (const char* name : {"space.map ", "dot.map.", "tab\there.map"}) {
    EXPECT_EQ(tree->look_up("", name).outcome, NameLookup::Outcome::other) << name;
  }
}

TEST_F(WindowsFolderViewTest, ANameIsLookedUpAloneInTheSpellingTheFolderKeeps) {
  make_file("e1l1.map");
  fs::create_directory(root_ / L"sub");
  const std::unique_ptr<HostTree> tree = open_host_tree(root());
  struct Case {
    const char* name;
    NameLookup::Outcome outcome;
    bool isDirectory;
  };
  // A lookup answers entry only for the exact spelling on disk. Unknown is no denial: it sends the
  // caller to a full listing, and ".hidden" gets it although no such file exists.
  const Case cases[] = {
      {"e1l1.map", NameLookup::Outcome::entry, false},
      {"sub", NameLookup::Outcome::entry, true},
      {"missing.map", NameLookup::Outcome::absent, false},
      // Found under another spelling: only a read tells which name the folder lists.
      {"E1L1.MAP", NameLookup::Outcome::unknown, false},
      {".hidden", NameLookup::Outcome::unknown, false},
      {"e1l1.*", NameLookup::Outcome::unknown, false},
  };
  for (const Case& c : cases) {
    const NameLookup lookup = tree->look_up("", c.name);
    EXPECT_EQ(lookup.outcome, c.outcome) << c.name;
    EXPECT_EQ(lookup.isDirectory, c.isDirectory) << c.name;
  }
}

TEST_F(WindowsFolderViewTest, AFolderNoteIsTakenOnlyForANameTheListingGivesIt) {
  make_file("e1l1.map", "map");
  make_file("other.map", "other");
  const auto browser = open_folder_view(root());
  ASSERT_TRUE(browser->open_for_reading("C:\\E1L1.MAP").file);
  // The note comes from a real open, so all but the name changed below fits the folder as it is.
  std::optional<FolderNote> note = browser->last_opened_note();
  ASSERT_TRUE(note);
  // The folder's stamp is anyone's to read: a note with it names whatever its writer likes.
  for (const char* noted : {"other.map", "E1L1.MAP", "missing.map", "-rf"}) {
    note->hostName = noted;
    // A new view for each name, so that nothing learned from the note before can answer.
    const auto interpreter = open_folder_view(root());
    interpreter->take_note(*note);
    const std::optional<DosEntry> found = interpreter->entry_named("", "E1L1.MAP");
    ASSERT_TRUE(found) << noted;
    EXPECT_EQ(found->hostName, "e1l1.map") << noted;
  }
}

}  // namespace
}  // namespace mapbrowser

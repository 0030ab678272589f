// The looks at the noted maps made while the run starts, and the folder's host tree taking them
// for the names it lists: only plain files are looked at early, whatever else a noted name has
// become is left to the tree's own look beneath the root, and a look is used once, for its own
// folder, while it is fresh.
#include "host/posix/early_looks.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "host/posix/host_tree.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class EarlyLooksTest : public ::testing::Test {
 protected:
  EarlyLooksTest() {
    base.write("outside.map", "outside, 19 bytes.");
    base.write("maps/a.map", "aaa");
    base.write("maps/b.map", "bbbbb");
    base.write("maps/new.map", "not noted");
    base.folder("maps/folder.map");
    fs::create_symlink("a.map", maps / "inside.map");
    fs::create_symlink("../outside.map", maps / "out.map");
    take_early_looks(maps.string());  // nothing another test left
  }
  ~EarlyLooksTest() override { take_early_looks(maps.string()); }

  EarlyLooks looked_at_now(const std::vector<std::string>& names) const {
    std::vector<MapNote> notes;
    for (const std::string& name : names) notes.push_back({.realName = name});
    const int folder = ::open(maps.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EarlyLooks looks = look_early(folder, notes);
    ::close(folder);
    return looks;
  }
  // The sizes the tree gives for these names of the root, -1 for none.
  std::vector<std::int64_t> sizes(PosixHostTree& tree, const std::vector<std::string>& names) {
    std::vector<const std::string*> pointers;
    for (const std::string& name : names) pointers.push_back(&name);
    std::vector<HostTree::FileDetails> details(names.size());
    EXPECT_TRUE(tree.fill_in_details("", pointers, details));
    std::vector<std::int64_t> found;
    for (const HostTree::FileDetails& detail : details) found.push_back(detail.size);
    return found;
  }

  testing::TempFolder base{"earlylooks"};
  fs::path maps = fs::canonical(base.folder("maps"));
  const std::vector<std::string> noted{"a.map",   "gone.map", "folder.map",    "inside.map",
                                       "out.map", "b.map",    "../outside.map"};
};

TEST_F(EarlyLooksTest, OnlyNotedPlainFilesAreLookedAtFoundInAnyOrder) {
  EarlyLooks looks = looked_at_now(noted);
  EXPECT_EQ(looks.size(), 2u);
  struct Case {
    std::string name;
    std::int64_t size;  // -1: no early look
  };
  // Out of the notes' order, with names between that the notes do not hold.
  const Case cases[] = {{"b.map", 5},    {"new.map", -1},       {"a.map", 3},
                        {"out.map", -1}, {"folder.map", -1},    {"gone.map", -1},
                        {"b.map", 5},    {"inside.map", -1},    {"A.MAP", -1},
                        {"a.map", 3},    {"../outside.map", -1}};
  std::size_t next = 0;
  for (const Case& c : cases) {
    const EarlyLook* look = looks.find(c.name, next);
    EXPECT_EQ(look == nullptr ? -1 : look->size, c.size) << c.name;
  }
}

TEST_F(EarlyLooksTest, TheTreeTakesTheLooksOnceAndLooksAtTheRestItself) {
  offer_early_looks(maps.string(), looked_at_now(noted), Clock::now());
  // Changed since the early look: the first request gives what was looked at then.
  base.write("maps/a.map", "aaaaaaa");
  PosixHostTree tree(maps.string());
  const std::vector<std::string> names{"a.map",   "new.map",  "b.map",     "inside.map",
                                       "out.map", "gone.map", "folder.map"};
  EXPECT_EQ(sizes(tree, names), (std::vector<std::int64_t>{3, 9, 5, 7, -1, -1, -1}));
  EXPECT_EQ(sizes(tree, names), (std::vector<std::int64_t>{7, 9, 5, 7, -1, -1, -1}));
}

TEST_F(EarlyLooksTest, LooksOfAnotherFolderOrLongAgoAreNotUsed) {
  struct Case {
    fs::path folder;
    Clock::duration age;
  };
  const Case cases[] = {
      {base.path(), {}},
      {maps, early_looks_kept_for + std::chrono::milliseconds(1)},
  };
  for (const Case& c : cases) {
    base.write("maps/a.map", "aaa");
    offer_early_looks(c.folder.string(), looked_at_now(noted), Clock::now() - c.age);
    base.write("maps/a.map", "aaaaaaa");
    PosixHostTree tree(maps.string());
    EXPECT_EQ(sizes(tree, {"a.map", "b.map"}), (std::vector<std::int64_t>{7, 5})) << c.folder;
    EXPECT_FALSE(take_early_looks(c.folder.string())) << "the slot is emptied by the take";
  }
}

}  // namespace
}  // namespace mapbrowser

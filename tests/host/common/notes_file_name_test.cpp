// The notes file's name: the folder's last part as a person can read it, a hash that every
// build and both systems compute alike, and one file for each folder.
#include "host/common/notes_file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace mapbrowser {
namespace {

TEST(NotesFileName, TheHashIsFnv1aOf64Bits) {
  // The published test values of FNV-1a: a hash of another kind (std::hash, which may change
  // from build to build) would lose every player's notes.
  EXPECT_EQ(fnv1a_64(""), 0xcbf29ce484222325u);
  EXPECT_EQ(fnv1a_64("a"), 0xaf63dc4c8601ec8cu);
  EXPECT_EQ(fnv1a_64("foobar"), 0x85944171f73967e8u);
}

TEST(NotesFileName, TheLastPartMadeSafeAndTheWholePathHashed) {
  struct Case {
    std::string path;
    std::string slug;
  };
  const Case cases[] = {
      {"/home/ann/games/maps", "maps"},
      {"/home/ann/games/maps/", "maps"},
      {"/", "root"},
      {"/srv/My Maps (old)", "My_Maps__old_"},
      {"/srv/caf\xC3\xA9\n", "caf___"},
      {"/srv/..", "root.."},
      {"C:\\Games\\Shadow Maps", "Shadow_Maps"},
      {"C:\\", "C_"},
      {"/" + std::string(60, 'x'), std::string(40, 'x')},
  };
  for (const Case& c : cases) {
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(fnv1a_64(c.path)));
    EXPECT_EQ(notes_file_name(c.path), c.slug + "-" + hash + ".notes") << c.path;
  }
  EXPECT_NE(notes_file_name("/a/maps"), notes_file_name("/b/maps"));
}

}  // namespace
}  // namespace mapbrowser

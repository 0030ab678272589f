// The file name normalisation: drives, separators, "." and "..", the 8 + 3 cut and the names
// that break a rule.
#include "system/name_normalisation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mapbrowser {
namespace {

// Drive C stands in \MAPS\, E at its root; D has no directory that can be read.
struct Lookup {
  std::vector<char> asked;
  bool operator()(char drive, std::string& directory) {
    asked.push_back(drive);
    if (drive == 'C') directory = "\\MAPS\\";
    if (drive == 'E') directory = "\\";
    return drive == 'C' || drive == 'E';
  }
};

NormalisedName normalise(std::string_view name, Lookup& lookup,
                         NameCut cut = NameCut::ninth_starts_extension) {
  return normalise_file_name(
      name, 'C', [&lookup](char drive, std::string& directory) { return lookup(drive, directory); },
      cut);
}

struct Case {
  std::string name;
  std::string path;  // empty when the name fails
  int error = 0;
};

void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Lookup lookup;
    const NormalisedName result = normalise(c.name, lookup);
    EXPECT_EQ(result.error, c.error) << '"' << c.name << '"';
    if (c.error == 0) {
      EXPECT_EQ(result.path, c.path) << '"' << c.name << '"';
    }
  }
}

TEST(NameNormalisation, DrivesDirectoriesAndSeparators) {
  check({
      {"E1L1.MAP    ", "C:\\MAPS\\E1L1.MAP"},
      {"dirlist.qzv", "C:\\MAPS\\DIRLIST.QZV"},
      {"\\e1l1.map", "C:\\E1L1.MAP"},
      {"/sub/e1l1.map", "C:\\SUB\\E1L1.MAP"},
      {"sub\\deeper/x", "C:\\MAPS\\SUB\\DEEPER\\X"},
      {"c:x", "C:\\MAPS\\X"},
      {"e:x", "E:\\X"},
      {"d:\\x", "D:\\X"},
      {"d:x", "", 68},
      {"a b.map", "C:\\MAPS\\A B.MAP"},
      {"\xE9t\xE9.map", "C:\\MAPS\\\xE9T\xE9.MAP"},
  });
}

TEST(NameNormalisation, DotComponents) {
  check({
      {".\\a.b", "C:\\MAPS\\A.B"},
      {"..\\a", "C:\\A"},
      {"sub/../a", "C:\\MAPS\\A"},
      {"e:sub\\..\\a", "E:\\A"},
      {"..\\..", "", 64},
      {"\\..", "", 64},
      {"e:..", "", 64},
      {".hidden", "", 64},
      {"...", "", 64},
      {"a.b.c", "", 64},
      {"name.", "C:\\MAPS\\NAME"},
  });
}

TEST(NameNormalisation, EightPlusThreeCut) {
  check({
      {"abcdefghij", "C:\\MAPS\\ABCDEFGH.IJ"},
      {"abcdefghijklmn", "C:\\MAPS\\ABCDEFGH.IJK"},
      {"a.bcdef", "C:\\MAPS\\A.BCD"},
      {"longdirname\\x", "C:\\MAPS\\LONGDIRN.AME\\X"},
      // The cut extension is not a dot: a real one after it is a second dot.
      {"abcdefghi.map", "", 64},
      // Dropped characters still count against the rules.
      {"a.bcdef*", "", 64},
  });
}

// The interpreter's commands cut each part on its own; names within 8 + 3 are alike under both.
TEST(NameNormalisation, EachPartCutOnItsOwn) {
  struct CutCase {
    std::string name;
    std::string browserPath;  // empty when the name fails
    std::string commandPath;
  };
  const CutCase cases[] = {
      {"abcdefghij", "C:\\MAPS\\ABCDEFGH.IJ", "C:\\MAPS\\ABCDEFGH"},
      {"abcdefghij.txt", "", "C:\\MAPS\\ABCDEFGH.TXT"},
      {"abcdefghij.mapx", "", "C:\\MAPS\\ABCDEFGH.MAP"},
      {"verylongname.bat", "", "C:\\MAPS\\VERYLONG.BAT"},
      {"subfolder1\\x.map", "C:\\MAPS\\SUBFOLDE.R1\\X.MAP", "C:\\MAPS\\SUBFOLDE\\X.MAP"},
      {"abcdefgh.map", "C:\\MAPS\\ABCDEFGH.MAP", "C:\\MAPS\\ABCDEFGH.MAP"},
      {"abcdefghijk.", "", "C:\\MAPS\\ABCDEFGH"},
      // What the cut drops still counts against the rules.
      {"abcdefghi+.txt", "", ""},
  };
  for (const CutCase& c : cases) {
    for (const NameCut cut : {NameCut::ninth_starts_extension, NameCut::each_part}) {
      const std::string& path = cut == NameCut::each_part ? c.commandPath : c.browserPath;
      Lookup lookup;
      const NormalisedName result = normalise(c.name, lookup, cut);
      EXPECT_EQ(result.path, path) << '"' << c.name << '"';
      EXPECT_EQ(result.error, path.empty() ? 64 : 0) << '"' << c.name << '"';
    }
  }
}

TEST(NameNormalisation, ForbiddenCharacters) {
  for (const char character : std::string_view("\"+,:;<=>[]|*?\x01\x1F", 15)) {
    Lookup lookup;
    const std::string name = std::string("ab") + character + "c";
    EXPECT_EQ(normalise(name, lookup).error, 64) << static_cast<int>(character);
  }
}

TEST(NameNormalisation, PathLimitOf129Characters) {
  std::string deep = "\\";
  for (int i = 0; i < 13; ++i) deep += "ABCDEFGH\\";  // "C:" and this make 120
  check({
      {deep + "ABCDEFG.X", "C:" + deep + "ABCDEFG.X"},
      {deep + "ABCDEFGH.X", "", 64},
      // Growing beyond the limit fails even when ".." would shorten the path again.
      {deep + "ABCDEFGH.X\\..\\A", "", 64},
  });
}

TEST(NameNormalisation, CurrentDirectoryAskedOnlyForNamesNotFromTheRoot) {
  Lookup lookup;
  EXPECT_EQ(normalise("\\x", lookup).path, "C:\\X");
  EXPECT_EQ(normalise("d:/x", lookup).path, "D:\\X");
  EXPECT_TRUE(lookup.asked.empty());
  EXPECT_EQ(normalise("e:x", lookup).path, "E:\\X");
  EXPECT_EQ(lookup.asked, std::vector<char>{'E'});
}

}  // namespace
}  // namespace mapbrowser

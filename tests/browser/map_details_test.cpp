// The texts of the map details on row 24: which names show, how they show, the counts and where
// everything stands in the field.
#include "browser/map_details.h"

#include <gtest/gtest.h>

#include <string>

namespace mapbrowser {
namespace {

TEST(MapDetails, WhichNamesShow) {
  struct Case {
    const char* slot;
    const char* real;
    const char* shown;
  };
  const Case cases[] = {
      {"E1L1.MAP    ", "E1L1.MAP", ""},
      {"E1L1.MAP    ", "e1l1.map", "e1l1.map"},
      {"E1L1.MAP    ", "E1l1.MAP", "E1l1.MAP"},
      {"CAST~GFD.MAP", "castle_of_doom_final.map", "castle_of_doom_final.map"},
      {"TWIN~0SK.MAP", "TWIN.MAP", "TWIN.MAP"},
      {"HARB~2F1.MAP", "harbour night.map", "harbour night.map"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(name_worth_showing(c.slot, c.real), c.shown) << c.real;
  }
}

// Every character that code page 437 has is shown as its glyph's byte, on both systems (their
// names reach the browser in UTF-8); "?" only for the rest.
TEST(MapDetails, NamesShowOnlyWhatTheScreenCanShow) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {"plain_name-1.map", "plain_name-1.map"},
      {"tab\there.map", "tab?here.map"},
      {"esc\x1b[2Jhere.map", "esc?[2Jhere.map"},
      {"bell\x07\x7f.map", "bell??.map"},
      {"caf\xc3\xa9.map", "caf\x82.map"},                    // é, of two bytes
      {"\xc3\x85ngstr\xc3\xb6m.map", "\x8fngstr\x94m.map"},  // Å and ö
      {"\xc2\xbfpor qu\xc3\xa9?.map", "\xa8por qu\x82?.map"},
      {"\xce\xb1\xce\xb2.map", "\xe0?.map"},             // α is there, β is not
      {"\xe2\x99\xa5\xe2\x96\x91.map", "\x03\xb0.map"},  // ♥ and ░, of three bytes
      {"\xe2\x82\xac.map", "?.map"},                     // the euro sign is not
      {"\xf0\x9f\x8e\xae.map", "?.map"},                 // of four
      {"cafe\xcc\x81.map", "cafe?.map"},                 // a combining accent is not
      {"latin\xe9.map", "latin?.map"},                   // a byte of another code page
      {"cut\xe2\x82.map", "cut??.map"},                  // a sequence cut short
      {"\x80\xbf.map", "??.map"},                        // continuations alone
      {"\xc3", "?"},                                     // cut at the end
      {"long\xe0\x80\x9b.map", "long???.map"},           // ESC spelt long: three stray bytes
      {"\xc2\x9b"
       "31m.map",
       "?31m.map"},  // the 8-bit control sequence introducer, as a character
      {"\x9b"
       "31m.map",
       "?31m.map"},  // and as a stray byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(showable_name(c.name), c.shown) << c.name;
  }
}

TEST(MapDetails, Counts) {
  EXPECT_EQ(contents_text(MapCounts{214, 1380, 402}), "214 sectors  1,380 walls  402 sprites");
  EXPECT_EQ(contents_text(MapCounts{1, 1, 1}), "1 sector  1 wall  1 sprite");
  EXPECT_EQ(contents_text(MapCounts{0, 999, 1000}), "0 sectors  999 walls  1,000 sprites");
  EXPECT_EQ(contents_text(MapCounts{65535, 65535, 65535}),
            "65,535 sectors  65,535 walls  65,535 sprites");
  EXPECT_EQ(contents_text(std::nullopt), "not a map of version 7 or 8");
}

TEST(MapDetails, TheFieldRightOfTheHelpHint) {
  const MapCounts level{214, 1380, 402};
  const std::string contents = "214 sectors  1,380 walls  402 sprites";
  struct Case {
    const char* name;
    std::string real;
    std::optional<MapCounts> counts;
    std::string line;
    std::string played = {};
  };
  const std::string played = "12 plays, last 2027-01-04";
  const Case cases[] = {
      {"no name", "", level, std::string(20, ' ') + contents + " "},
      {"a short name", "e1l1.map", level, " e1l1.map" + std::string(11, ' ') + contents + " "},
      {"a name that just fits", std::string(17, 'n'), level,
       " " + std::string(17, 'n') + "  " + contents + " "},
      {"a name one too long", std::string(18, 'n'), level,
       " " + std::string(14, 'n') + "...  " + contents + " "},
      {"the widest counts", "castle_of_doom_final.map", MapCounts{65535, 10000, 1},
       " castle_of_doo...  65,535 sectors  10,000 walls  1 sprite "},
      {"not a map", "castle_of_doom_final.map", std::nullopt,
       " castle_of_doom_final.map" + std::string(5, ' ') + "not a map of version 7 or 8 "},
      {"a cut name with a control byte", "an\x01" + std::string(40, 'x'), std::nullopt,
       " an?" + std::string(21, 'x') + "...  not a map of version 7 or 8 "},
      // The plays come before the contents; the counts give way where both do not fit.
      {"played, the counts give way", "", level, std::string(32, ' ') + played + " ", played},
      {"played, not a map, both fit", "", std::nullopt,
       std::string(3, ' ') + played + "  not a map of version 7 or 8 ", played},
      {"played, the real name stays", "castle_of_doom_final.map", level,
       " castle_of_doom_final.map" + std::string(7, ' ') + played + " ", played},
      {"played, the date gives way to the real name", std::string(40, 'n'), level,
       " " + std::string(40, 'n') + std::string(8, ' ') + "12 plays ", played},
      {"played, a long name cut", std::string(60, 'n'), level,
       " " + std::string(43, 'n') + "...  12 plays ", played},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string line = details_line(c.real, c.counts, details_width, c.played);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.size(), 58u);
  }
}

// The title takes the name's place and comes first: the author only whole, then the counts
// that still fit, from the first.
TEST(MapDetails, TheFieldWithATitle) {
  const std::string contents = "214 sectors  1,380 walls  402 sprites";
  struct Case {
    const char* what;
    std::string title;
    std::string author;
    std::string contents;
    std::string line;
  };
  const Case cases[] = {
      {"title, author and every count", "Keep", "Jo", contents,
       " Keep by Jo" + std::string(9, ' ') + contents + " "},
      {"the author before the last counts", "The Castle of Doom", "Jo Smith", contents,
       " The Castle of Doom by Jo Smith  214 sectors  1,380 walls "},
      {"a long author left out whole", "Keep", std::string(60, 'a'), contents,
       " Keep" + std::string(15, ' ') + contents + " "},
      {"the title fills the field, no counts", std::string(56, 't'), "Jo", contents,
       " " + std::string(56, 't') + " "},
      {"a title of 80 cells cut", std::string(80, 't'), "", contents,
       " " + std::string(53, 't') + "... "},
      {"no map: the note only whole", std::string(30, 't'), "", "not a map of version 7 or 8",
       " " + std::string(30, 't') + std::string(26, ' ') + " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string line = titled_details_line(c.title, c.author, c.contents);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.size(), 58u);
  }
}

}  // namespace
}  // namespace mapbrowser

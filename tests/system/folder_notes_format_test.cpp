// The notes file's text: what it writes is what it reads back, names of any bytes included; a
// person's mend that is plain is read; a file that is not ours, or beyond the bounds, is damaged.
#include "system/folder_notes_format.h"

#include <gtest/gtest.h>

#include <string>

namespace mapbrowser {
namespace {

NotesFile sample() {
  NotesFile file;
  file.folder = "/home/ann/games/maps";
  file.notes.lastHighlighted = "castle_of_doom_final.map";
  file.notes.order = MapOrder::newest_first;
  file.notes.filter = MapFilter::favourites;
  file.notes.maps = {
      {"castle_of_doom_final.map", 3, 1'798'959'120, 0, true},
      {"E1L1.MAP", 0, 0, 1'700'000'000, false},
  };
  return file;
}

TEST(FolderNotesFormat, WritesLinesAPersonCanRead) {
  const std::optional<std::string> text = format_notes_file(sample());
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->starts_with("mapbrowser notes 1\n")) << *text;
  for (const char* line :
       {"\nfolder /home/ann/games/maps\n", "\nhighlighted castle_of_doom_final.map\n",
        "\norder newest-first\n", "\nfilter favourites\n",
        "\nmap 3 2027-01-03T06:52:00Z - favourite castle_of_doom_final.map\n",
        "\nmap 0 - 2023-11-14T22:13:20Z - E1L1.MAP\n"}) {
    EXPECT_NE(text->find(line), std::string::npos) << line << "\n" << *text;
  }
  EXPECT_EQ(parse_notes_file(*text), sample());
}

TEST(FolderNotesFormat, NamesOfAnyBytesRoundTrip) {
  const std::string names[] = {
      "two  blanks and\ta tab.map",
      " leading and trailing blanks ",
      "key=value%20not an escape.map",
      "line\nfeed and carriage\rreturn.map",
      std::string("nul\0inside.map", 15),
      "latin-1 caf\xE9.map",                            // not UTF-8
      "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8E\xAE.map",  // UTF-8, kept as it is
      "cut \xE2\x80 and overlong \xC0\xAF and surrogate \xED\xA0\x80.map",
      "\x7F\xFF\x80",
      "map 1 - - favourite fake.map",
      "#not a comment",
  };
  for (const std::string& name : names) {
    NotesFile file;
    file.folder = name;
    file.notes.lastHighlighted = name;
    file.notes.maps = {{name, 1, 0, 0, false}};
    const std::optional<std::string> text = format_notes_file(file);
    ASSERT_TRUE(text) << name;
    EXPECT_EQ(parse_notes_file(*text), file) << *text;
    // Each name stays on its own line, with no byte that an editor or a reader would take for
    // something else: no control byte and no byte that is not UTF-8.
    const std::string written = escape_notes_name(name);
    EXPECT_EQ(written.find_first_of(std::string("\n\r\t\x7F\0", 5)), std::string::npos) << written;
    EXPECT_NE(written.front(), ' ');
    EXPECT_NE(written.back(), ' ');
  }
  EXPECT_EQ(escape_notes_name("caf\xC3\xA9 100%.map"), "caf\xC3\xA9 100%25.map");
  EXPECT_EQ(escape_notes_name("caf\xE9.map"), "caf%E9.map");
}

TEST(FolderNotesFormat, PlainMendsAreRead) {
  // CR LF line ends, a byte order mark, blank lines, comments, keys of another version, lower
  // case escapes, no line end at the end, and the second line of a map replacing the first.
  const std::string text =
      "\xEF\xBB\xBFmapbrowser notes 1\r\n"
      "\r\n"
      "# my notes\r\n"
      "colour blue\r\n"
      "map 1 - - - a%2emap\r\n"
      "map 2 - - - b.map\r\n"
      "map 7 2027-01-04T00:00:00Z - favourite a.map";
  const std::optional<NotesFile> file = parse_notes_file(text);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->notes.maps.size(), 2u);
  EXPECT_EQ(file->notes.maps[0], (MapNote{"a.map", 7, 1'799'020'800, 0, true}));
  EXPECT_EQ(file->notes.maps[1].realName, "b.map");
  EXPECT_EQ(file->notes.order, MapOrder::as_listed);
  EXPECT_EQ(file->notes.filter, MapFilter::all);
}

TEST(FolderNotesFormat, DamagedFilesAreRefused) {
  const std::string head = "mapbrowser notes 1\n";
  const std::string damaged[] = {
      "",
      "mapbrowser notes 2\nmap 1 - - - a.map\n",
      "\nmapbrowser notes 1\n",
      "MAPBROWSER NOTES 1\n",
      head + "order sideways\n",
      head + "filter some\n",
      head + "highlighted bad%zzescape\n",
      head + "folder cut%4\n",
      head + "map 1 - - - \n",
      head + "map 1 - - -\n",
      head + "map x - - - a.map\n",
      head + "map -1 - - - a.map\n",
      head + "map 4294967296 - - - a.map\n",
      head + "map 1  - - - a.map\n",
      head + "map 1 yesterday - - a.map\n",
      head + "map 1 2027-02-29T00:00:00Z - - a.map\n",
      head + "map 1 2027-01-04T24:00:00Z - - a.map\n",
      head + "map 1 1969-12-31T23:59:59Z - - a.map\n",
      head + "map 1 2027-01-04 06:52:00 - - a.map\n",
      head + "map 1 - - yes a.map\n",
      head + "map 1 - - - a.map%\n",
      head + "map 1 - - - " + std::string(notes_line_limit, 'a') + "\n",
  };
  for (const std::string& text : damaged) {
    EXPECT_FALSE(parse_notes_file(text)) << text;
  }
  // The edges themselves are read.
  EXPECT_TRUE(parse_notes_file(head + "map 4294967295 1970-01-01T00:00:01Z "
                                      "9999-12-31T23:59:59Z - 2024-02-29.map\n"));
  EXPECT_TRUE(parse_notes_file(head + "map 1 2024-02-29T00:00:00Z - - a\n"));
  EXPECT_TRUE(parse_notes_file(head + "x" + std::string(notes_line_limit - 1, ' ') + "\n"));
}

TEST(FolderNotesFormat, BoundsOfMapsAndSize) {
  std::string text = "mapbrowser notes 1\n";
  for (std::size_t i = 0; i < notes_map_limit; ++i)
    text += "map 0 - - - " + std::to_string(i) + "\n";
  const std::optional<NotesFile> most = parse_notes_file(text);
  ASSERT_TRUE(most);
  EXPECT_EQ(most->notes.maps.size(), notes_map_limit);
  EXPECT_TRUE(format_notes_file(*most));
  // Lines of maps already noted do not count again.
  EXPECT_TRUE(parse_notes_file(text + "map 1 - - - 0\n"));
  EXPECT_FALSE(parse_notes_file(text + "map 0 - - - one more\n"));
  NotesFile tooMany = *most;
  tooMany.notes.maps.push_back({"one more", 0, 0, 0, false});
  EXPECT_FALSE(format_notes_file(tooMany));

  std::string large = "mapbrowser notes 1\n";
  large.resize(notes_size_limit + 1, '\n');
  EXPECT_FALSE(parse_notes_file(large));
  NotesFile longName;
  longName.notes.maps = {{std::string(notes_line_limit, 'n'), 0, 0, 0, false}};
  EXPECT_FALSE(format_notes_file(longName));
}

TEST(FolderNotesFormat, TimesOutsideTheDatesAreWrittenAtTheirEdges) {
  NotesFile file;
  file.notes.maps = {{"a", 0, -5, 999'999'999'999, false}};
  const std::optional<std::string> text = format_notes_file(file);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\nmap 0 - 9999-12-31T23:59:59Z - a\n"), std::string::npos) << *text;
}

}  // namespace
}  // namespace mapbrowser

// The player's marks and order in a whole browser run with notes kept in memory: the first
// run's screens, the marks a play and F leave, the orders and filters of S and H with the
// highlight kept on its map, R, the start where the last run ended, what row 24 says of the
// notes, and when they are written.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/browser_session.h"
#include "support/map_file.h"
#include "support/memory_notes.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
using testing::MemoryNotes;
using testing::screen_attribute;
using testing::screen_row_text;
namespace keys = testing::keys;

using Outcome = FolderNotes::ReadOutcome;

// Runs whole BrowserSession instances on scripted keys and checks the screens they leave and the
// notes they write. A test fills the folder, sets the MemoryNotes outcome and contents where it
// needs them, queues its keys and then calls run(). The session keeps the screen as it stood when
// a key was polled, so screens[0] is the start and screens[i] shows the work of the first i keys.
// The helpers turn a slot number into cells of such a screen. The notes object outlives a run, so
// a second session given the same one starts from what the first left.
constexpr unsigned highlight = 79;
constexpr char favourite_mark = '\x03';
constexpr char played_mark = '\xFB';

// The format must take exactly one int. The longest name made here, as in n0003547.map, has 12
// characters, well inside the 32 of the buffer; snprintf would cut a longer one short but still
// end it with a null.
std::string numbered(const char* format, int number) {
  char name[32];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

// Numbers run from 0 to count - 1, and the zero padding makes the order of the names that of the
// numbers. So the map m0107.map is slot 107 of the whole list, and tests can work out page and
// slot from the name.
void add_maps(BrowserSession& session, int count, const char* format = "m%04d.map") {
  for (int number = 0; number < count; ++number) session.write_file(numbered(format, number));
}

// A slot's 12 name cells, and the cell after them, on a kept screen.
std::string slot_text(const std::string& screen, int index) {
  // Five slots of 16 cells share a row and the first row of slots is row 2. Slot 7 is thus on row
  // 2 + 7 / 5 = 3 and starts at cell 16 * 2 = 32, its name taking cells 32 to 43 and its mark cell
  // 44.
  return screen_row_text(screen, 2 + index / 5)
      .substr(static_cast<std::size_t>(16 * (index % 5)), 12);
}
char mark_of(const std::string& screen, int index) {
  return screen_row_text(screen, 2 + index / 5)[static_cast<std::size_t>(16 * (index % 5) + 12)];
}
bool highlighted(const std::string& screen, int index) {
  // Columns of screen_attribute count from 1 while the row text counts from 0, hence the + 1: this
  // looks at the first cell of the name. By the same rule the mark of slot 1, cell 28 of the text,
  // is column 16 + 13 = 29.
  return screen_attribute(screen, 2 + index / 5, 16 * (index % 5) + 1) == highlight;
}
// A full page is 21 rows of 5 slots, 105 in all. The result is a slot on the page shown, not a
// place in the whole list, and -1 means that no name on the page has the highlight's attribute.
int highlighted_slot(const std::string& screen) {
  for (int index = 0; index < 105; ++index) {
    if (highlighted(screen, index)) return index;
  }
  return -1;
}

// A note as one past game leaves it. The time is in seconds since the epoch, and small values such
// as 5 or 1000 serve where only being played, or the order of two plays, matters.
MapNote played(const std::string& name, std::int64_t when, bool favourite = false) {
  return {.realName = name, .plays = 1, .lastPlayed = when, .favourite = favourite};
}

// Serves both as notes to start a run from and as the whole state expected after one. Compared as
// a whole, ended_on("m0107.map") also demands that the order and filter are the defaults and that
// no map has a note.
FolderNotesData ended_on(std::string lastHighlighted, MapOrder order = MapOrder::as_listed,
                         MapFilter filter = MapFilter::all, std::vector<MapNote> maps = {}) {
  FolderNotesData data;
  data.maps = std::move(maps);
  data.lastHighlighted = std::move(lastHighlighted);
  data.order = order;
  data.filter = filter;
  return data;
}

// The date is the UTC day, since system_clock is floored to whole days without a time zone. The
// text always has the ten characters of a form like 2027-01-04, which the cell counts for row 24
// rely on.
std::string today() {
  const std::chrono::year_month_day date(
      std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

class MarksAndOrderTest : public ::testing::Test {
 protected:
  // Both members are built by the time this body runs. The session only points at the notes, so a
  // test can still change the outcome, the contents or the callbacks up to the call of run().
  MarksAndOrderTest() { session.notes = &notes; }

  BrowserSession session;
  MemoryNotes notes;
};

TEST_F(MarksAndOrderTest, AFirstRunShowsTodaysScreensAndKeepsOnlyWhereItEnded) {
  // Right moves to map 1, Page Down to the same slot of the next page, 1 + 105 = 106, and the
  // second Right to 107. F1 and the x after it leave the highlight where it is, so the run ends on
  // m0107.map.
  const std::vector<std::string> script = {keys::right, keys::page_down, keys::f1,
                                           "x",         keys::right,     keys::esc};
  // This session gets no notes at all. Its screens are the measure for the run with notes below,
  // which must match them one by one.
  BrowserSession without;
  add_maps(without, 120);
  without.keys(script);
  ASSERT_EQ(without.run(), 0);
  add_maps(session, 120);
  session.keys(script);
  ASSERT_EQ(session.run(), 0);
  EXPECT_EQ(session.screens, without.screens);
  EXPECT_EQ(notes.reads, 1);
  EXPECT_EQ(notes.writes, 1);
  EXPECT_EQ(notes.kept, ended_on("m0107.map"));
}

TEST_F(MarksAndOrderTest, ARunWithoutAFileThatEndsAsItStartedWritesNothing) {
  // The last script goes once round the five orders and the three filters, so it changes both on
  // the way and still ends as it began. The scripts differ in length, which lets the trace tell
  // them apart by size alone.
  const std::vector<std::string> backToTheStart[] = {
      {keys::esc},
      {keys::right, keys::left, keys::esc},
      {"s", "s", "s", "s", "s", "h", "h", "h", keys::esc},
  };
  for (const Outcome outcome : {Outcome::none, Outcome::set_aside}) {
    for (const std::vector<std::string>& script : backToTheStart) {
      SCOPED_TRACE(script.size());
      BrowserSession one;
      MemoryNotes kept;
      kept.outcome = outcome;
      one.notes = &kept;
      add_maps(one, 3);
      one.keys(script);
      ASSERT_EQ(one.run(), 0);
      EXPECT_EQ(kept.writes, 0);
    }
  }
  // An order written on the way is no start's: the end that goes back to it is kept.
  add_maps(session, 3);
  notes.onWrite = [this] {
    // The count already includes the write being reported, so only the first write queues more
    // keys; without the test the second would queue them again. Four more presses of S complete
    // the circle of five, back to the order as listed, which now differs from the newest first
    // just written.
    if (notes.writes == 1) session.keys({"s", "s", "s", "s", keys::esc});
  };
  session.keys({"s", "f"});
  ASSERT_EQ(session.run(), 0);
  EXPECT_EQ(notes.writes, 2);
  EXPECT_EQ(notes.kept.order, MapOrder::as_listed);
}

TEST_F(MarksAndOrderTest, AGameThatCameBackMarksTheMapWhoseNameStaysAsRead) {
  add_maps(session, 3);
  notes.outcome = Outcome::read;
  session.add_stand_in("sw");
  session.record_command_lines();
  session.keys({keys::right, "p", "p", "f", keys::esc});
  ASSERT_EQ(session.run(), 0);
  const std::vector<std::string>& screens = session.screens;
  ASSERT_EQ(screens.size(), 5u);
  EXPECT_EQ(mark_of(screens[1], 1), ' ');
  EXPECT_EQ(mark_of(screens[2], 1), played_mark);
  EXPECT_TRUE(highlighted(screens[2], 1));
  EXPECT_EQ(screen_attribute(screens[2], 2, 16 + 13), highlight) << "the highlight keeps the mark";
  EXPECT_EQ(slot_text(screens[2], 1), "M0001.MAP   ");
  // From cell 22 there are 58 cells: 10 for the blank and the name, 24 blanks, and 24 for the
  // plays with the date and the last blank. Comparing the whole rest of the row also shows that
  // nothing else stands there.
  EXPECT_EQ(screen_row_text(screens[2], 24).substr(22),
            " m0001.map" + std::string(24, ' ') + "1 play, last " + today() + " ");
  // The text is set against the right edge with one blank after it: "2 plays, last " and the date
  // take 14 + 10 = 24 cells, and 80 - 1 - 24 = 55.
  EXPECT_EQ(screen_row_text(screens[3], 24).find("2 plays, last " + today()), 55u);
  // The favourite's mark wins over the played one.
  EXPECT_EQ(mark_of(screens[4], 1), favourite_mark);
  EXPECT_EQ(mark_of(screens[4], 0), ' ');
  // Both games got the name as the slot shows it, without the mark.
  const std::vector<std::string> lines = session.command_lines();
  ASSERT_GE(lines.size(), 4u);
  // The two games are the third and fourth command lines recorded; the ones before them are not
  // looked at. The name keeps the blanks that fill its 12 cells, so a mark taken from the
  // thirteenth would show up before the bracket.
  EXPECT_EQ(lines[2], "[/C][ SW -map M0001.MAP   ]");
  EXPECT_EQ(lines[3], lines[2]);
  ASSERT_EQ(notes.kept.maps.size(), 1u);
  const MapNote& note = notes.kept.maps[0];
  EXPECT_EQ(note.realName, "m0001.map");
  EXPECT_EQ(note.plays, 2u);
  EXPECT_TRUE(note.favourite);
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  // Both times are in seconds since the epoch. The minute leaves room for a slow run between the
  // second game and this check.
  EXPECT_LE(now - note.lastPlayed, 60);
}

TEST_F(MarksAndOrderTest, AFirstRunNotesItsGamesForTheNextRunAndShowsTodaysScreens) {
  add_maps(session, 3);
  session.add_stand_in("sw");
  session.keys({"p", "p", keys::esc});
  ASSERT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), 3u);
  // The plays are counted in the notes, yet a run that found none to read shows neither the mark
  // nor the plays on row 24. Only the next run, given the same notes, shows them.
  EXPECT_EQ(session.screens[1], session.screens[0]);
  EXPECT_EQ(session.screens[2], session.screens[0]);
  ASSERT_EQ(notes.kept.maps.size(), 1u);
  EXPECT_EQ(notes.kept.maps[0].plays, 2u);

  BrowserSession next;
  next.notes = &notes;
  add_maps(next, 3);
  next.keys({keys::esc});
  ASSERT_EQ(next.run(), 0);
  EXPECT_EQ(mark_of(next.screens.at(0), 0), played_mark);
  EXPECT_NE(screen_row_text(next.screens.at(0), 24).find("2 plays, last " + today()),
            std::string::npos);
}

TEST_F(MarksAndOrderTest, WithNothingKeptAGameLeavesTodaysScreenAndTheKeysActForTheRun) {
  // No notes object is attached here, unlike the fixture's session. The mark of F and the order of
  // S must therefore live in the run itself.
  BrowserSession unkept;
  add_maps(unkept, 3);
  unkept.add_stand_in("sw");
  unkept.keys({"p", "f", "s", keys::esc});
  ASSERT_EQ(unkept.run(), 0);
  ASSERT_EQ(unkept.screens.size(), 4u);
  EXPECT_EQ(unkept.screens[1], unkept.screens[0]);
  EXPECT_EQ(mark_of(unkept.screens[2], 0), favourite_mark);
  EXPECT_EQ(screen_row_text(unkept.screens[3], 1).substr(1, 19), "Order: newest first");
}

TEST_F(MarksAndOrderTest, BesideATitleThePlaysComeFirstAndTheCountsGiveWay) {
  // The 214 and 402 come back on row 24 as sectors and sprites. The title and the plays leave room
  // for the first of the two but not for the second, which is how the test sees the counts give
  // way from the end.
  session.write_file("castle_of_doom_final.map", testing::map_file({7, 214, 1380, 402}));
  session.write_file("castle_of_doom_final.txt", "Title: Doom Keep\r\nBy: Jo\r\n");
  session.write_file("e1l1.map", testing::map_file({7, 3, 12, 1}));
  notes.outcome = Outcome::read;
  // 2027-01-04 at noon, UTC.
  notes.kept.maps = {played("castle_of_doom_final.map", 1'799'064'000),
                     played("e1l1.map", 1'799'064'000)};
  notes.kept.maps[0].plays = 3;
  session.keys({keys::right, keys::esc});
  ASSERT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), 2u);
  const std::string titled = screen_row_text(session.screens[0], 24).substr(21);
  EXPECT_TRUE(titled.starts_with("  Doom Keep by Jo")) << titled;
  EXPECT_NE(titled.find("3 plays, last 2027-01-04"), std::string::npos) << titled;
  EXPECT_LT(titled.find("3 plays"), titled.find("214 sectors")) << titled;
  EXPECT_EQ(titled.find("402 sprites"), std::string::npos) << titled;
  // Without a title, the real name stays and the counts give way whole.
  EXPECT_EQ(screen_row_text(session.screens[1], 24).substr(21),
            "  e1l1.map" + std::string(25, ' ') + "1 play, last 2027-01-04 ");
}

// The map view's keys leave row 24 fewer cells: beside the title and author the date of the
// last play gives way, and the number of plays stays.
TEST_F(MarksAndOrderTest, InTheMapViewBesideATitleTheDateGivesWayBeforeThePlays) {
  testing::MapDrawing room;
  testing::add_loop(room.walls, {{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}});
  session.write_file("castle_of_doom_final.map", testing::drawn_map_file(room));
  session.write_file("castle_of_doom_final.txt", "Title: The Castle of Doom\r\nBy: Jo Smith\r\n");
  notes.outcome = Outcome::read;
  notes.kept.maps = {played("castle_of_doom_final.map", 1'799'064'000)};
  notes.kept.maps[0].plays = 2;
  session.keys({"v", keys::esc, keys::esc});
  ASSERT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), 3u);
  // On the page the row is filled exactly: 2 blanks, 30 cells of title and author, 2 blanks, 24 of
  // plays with the date and a last blank make the 59 cells from 21 on.
  EXPECT_EQ(screen_row_text(session.screens[0], 24).substr(21),
            "  The Castle of Doom by Jo Smith  2 plays, last 2027-01-04 ");
  // In the view 48 cells are left from cell 32. Title and author with 30 and the dated plays with
  // 24 would already need 54, so the date goes; 1 + 30 + 9 blanks + 8 for the plays make 48.
  EXPECT_EQ(screen_row_text(session.screens[1], 24).substr(32),
            " The Castle of Doom by Jo Smith         2 plays ");
}

TEST_F(MarksAndOrderTest, AnAliasIsNotedUnderItsRealNameAndEditingNotesTheTime) {
  session.write_file("castle_of_doom_final.map");
  session.add_stand_in("BUILD");
  session.write_file("swcheck.bat", "@echo checking\r\n");
  // M starts no game here: the prompt under the interpreter's message takes the x.
  session.keys({"e", "f", "m", "x", keys::esc});
  ASSERT_EQ(session.run(), 0);
  // Just one note must come out of the run: a second would mean that the alias on the screen had
  // been taken for another map than the real name.
  ASSERT_EQ(notes.kept.maps.size(), 1u);
  EXPECT_EQ(notes.kept.maps[0].realName, "castle_of_doom_final.map");
  EXPECT_GT(notes.kept.maps[0].lastEdited, 0);
  EXPECT_EQ(notes.kept.maps[0].plays, 0u) << "M with no game to start came back as a play";
  EXPECT_EQ(notes.kept.lastHighlighted, "castle_of_doom_final.map");
}

// Three maps whose orders all differ: bz.map listed first, then the long name's alias, then
// c.map; c.map newest, the long name largest, and by real name the long one first.
class Orders : public MarksAndOrderTest {
 protected:
  Orders() {
    // One reading of the clock serves all three files, so their ages differ by exactly the hours
    // in the table, however long the writing takes. The time is set after the file is written,
    // since writing would renew it.
    const auto now = std::filesystem::file_time_type::clock::now();
    const struct {
      const char* name;
      int size;
      int age;
    } files[] = {{"bz.map", 100, 100}, {"b_very_long_name.map", 300, 300}, {"c.map", 200, 0}};
    for (const auto& file : files) {
      session.write_sized_file(file.name, file.size);
      std::filesystem::last_write_time(session.folder() / file.name,
                                       now - std::chrono::hours(file.age));
    }
    notes.outcome = Outcome::read;
    // The long name has no note, which makes it the one map never played; c.map is both played and
    // a favourite. The last played order therefore gives c.map with 2000, bz.map with 1000 and
    // then the long name.
    notes.kept.maps = {played("bz.map", 1000), played("c.map", 2000, true)};
  }
};

TEST_F(Orders, SGoesThroughTheOrdersWithTheHighlightOnItsMap) {
  session.keys({"s", "s", "s", "s", "s", keys::esc});
  ASSERT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), 6u);
  const std::string& first = session.screens[0];
  // The alias of the long name is read off the first screen instead of being spelled out, and the
  // steps below look for it by that text. The two other names are asserted first, so a wrong
  // listing stops the test here.
  const std::string bz = slot_text(first, 0), longName = slot_text(first, 1),
                    c = slot_text(first, 2);
  ASSERT_EQ(bz, "BZ.MAP      ");
  ASSERT_EQ(c, "C.MAP       ");
  struct Step {
    std::string label;
    std::vector<std::string> slots;
  };
  const Step steps[] = {
      {"", {bz, longName, c}},
      {"Order: newest first", {c, bz, longName}},
      {"Order: largest first", {longName, c, bz}},
      {"Order: last played", {c, bz, longName}},
      {"Order: name A to Z", {longName, bz, c}},
      {"", {bz, longName, c}},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].label);
    const std::string& screen = session.screens[i];
    const std::string row1 = screen_row_text(screen, 1);
    EXPECT_EQ(row1.substr(1, steps[i].label.size()), steps[i].label);
    // The title must keep its cells whatever label stands to its left. The longest label, "Order:
    // largest first", takes cells 1 to 20 and so ends before cell 24.
    EXPECT_EQ(row1.substr(24, 30), "mapbrowser -- browse your maps");
    for (int slot = 0; slot < 3; ++slot) {
      EXPECT_EQ(slot_text(screen, slot), steps[i].slots[static_cast<std::size_t>(slot)]);
      EXPECT_EQ(highlighted(screen, slot), steps[i].slots[static_cast<std::size_t>(slot)] == bz);
    }
    // The marks follow their maps.
    for (int slot = 0; slot < 3; ++slot) {
      const std::string& name = steps[i].slots[static_cast<std::size_t>(slot)];
      // The favourite is asked for first because c.map has been played as well and shows only the
      // one mark.
      EXPECT_EQ(mark_of(screen, slot), name == c ? favourite_mark : name == bz ? played_mark : ' ');
    }
  }
  EXPECT_EQ(session.screens[0], session.screens[5]);
}

TEST_F(Orders, HShowsTheNeverPlayedThenTheFavouritesThenAll) {
  session.keys({"h", "h", "h", keys::esc});
  ASSERT_EQ(session.run(), 0);
  const std::vector<std::string>& screens = session.screens;
  ASSERT_EQ(screens.size(), 4u);
  struct Step {
    std::string label;
    std::string count;
    std::vector<std::string> slots;
    int highlightedSlot;
  };
  // The highlight starts on bz.map, which the first filter hides, so it lands on the long name;
  // the favourites hide that in turn and leave c.map. When all are shown again it stays on c.map,
  // now in slot 2, and does not go back to bz.map.
  const Step steps[] = {
      {"", "Maps found: 3              ", {"BZ.MAP", slot_text(screens[0], 1), "C.MAP"}, 0},
      {"Shown: never played", "Maps found: 3 (1 shown)    ", {slot_text(screens[0], 1), "", ""}, 0},
      {"Shown: favourites", "Maps found: 3 (1 shown)    ", {"C.MAP", "", ""}, 0},
      {"", "Maps found: 3              ", {"BZ.MAP", slot_text(screens[0], 1), "C.MAP"}, 2},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    const std::string row1 = screen_row_text(screens[i], 1);
    // This label ends one cell before the right edge: "Shown: never played" has 19 characters and
    // starts at 80 - 1 - 19 = 60.
    EXPECT_EQ(row1.substr(80 - 1 - steps[i].label.size(), steps[i].label.size()), steps[i].label);
    // The blanks after the count are compared too, so a "(1 shown)" left over from the screen
    // before would be caught.
    EXPECT_EQ(screen_row_text(screens[i], 23).substr(31, 27), steps[i].count);
    for (int slot = 0; slot < 3; ++slot) {
      std::string expected = steps[i].slots[static_cast<std::size_t>(slot)];
      // Fills the short names up to the slot's 12 cells and turns "" into an empty slot; the alias
      // read from the screen has its 12 already.
      expected.resize(12, ' ');
      EXPECT_EQ(slot_text(screens[i], slot), expected);
    }
    EXPECT_EQ(highlighted_slot(screens[i]), steps[i].highlightedSlot);
  }
}

TEST_F(MarksAndOrderTest, AChoiceThatShowsNoMapSaysSoAndHGoesOn) {
  // Neither map has been played, so the first H still shows both and the second, for the
  // favourites, shows none. The last H brings all of them back.
  add_maps(session, 2);
  // On the page, then in the map view opened over no map, whose row 24 is drawn after each key.
  session.keys({"h", "h", "p", "f", "r", "v", "p", "x", "f", "v", "h", keys::esc});
  ASSERT_EQ(session.run(), 0);
  const std::vector<std::string>& screens = session.screens;
  ASSERT_EQ(screens.size(), 12u);
  for (std::size_t i = 2; i <= 10; ++i) {
    SCOPED_TRACE(i);
    // Screens 2 to 5 are the page and 6 to 9 the map view; the second V closes the view, so 10 is
    // the page again. Only on the page must the first row of slots be blank.
    if (i < 6 || i == 10) {
      EXPECT_EQ(screen_row_text(screens[i], 2), std::string(80, ' '));
    }
    EXPECT_EQ(screen_row_text(screens[i], 23).substr(31, 25), "Maps found: 2 (0 shown)  ");
    EXPECT_EQ(screen_row_text(screens[i], 24).substr(22, 40),
              " No map is shown: [H] shows the others  ");
  }
  EXPECT_EQ(screen_row_text(screens[11], 2).substr(0, 25), "M0000.MAP       M0001.MAP");
  EXPECT_TRUE(notes.kept.maps.empty()) << "a key on no map noted one";
}

TEST_F(MarksAndOrderTest, RPicksAMapNeverPlayedTurningThePage) {
  add_maps(session, 150);
  notes.outcome = Outcome::read;
  for (int number = 0; number < 150; ++number) {
    // Map 140 alone has no plays, so the first R has a single choice whatever it draws. It lies on
    // the second page in slot 140 - 105 = 35.
    if (number != 140) notes.kept.maps.push_back(played(numbered("m%04d.map", number), 10));
  }
  session.keys({"r", "r", keys::esc});
  ASSERT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), 3u);
  EXPECT_EQ(screen_row_text(session.screens[1], 23).substr(0, 14), "  Page: 2 / 2 ");
  EXPECT_EQ(highlighted_slot(session.screens[1]), 35);
  // With none left unplayed but itself, another one of those shown.
  EXPECT_NE(session.screens[2], session.screens[1]);
  EXPECT_EQ(notes.kept.lastHighlighted.substr(0, 1), "m");
  EXPECT_NE(notes.kept.lastHighlighted, "m0140.map");
}

TEST_F(MarksAndOrderTest, TheStartIsWhereTheLastRunEnded) {
  add_maps(session, 150);
  struct Case {
    std::string name;
    FolderNotesData kept;
    std::string page;
    int slot;
    std::string label;
  };
  // The 150 maps fill 105 slots of page 1 and 45 of page 2, so m0130.map is slot 25 there. A map
  // that is gone or filtered out gives the first slot instead; with the favourites only m0009.map
  // is left, hence one page.
  const Case cases[] = {
      {"the last highlighted map", ended_on("m0130.map"), "  Page: 2 / 2 ", 25, ""},
      {"with its order", ended_on("m0003.map", MapOrder::name), "  Page: 1 / 2 ", 3,
       "Order: name A to Z"},
      {"a map gone since",
       ended_on("gone.map", MapOrder::as_listed, MapFilter::all, {played("gone.map", 5)}),
       "  Page: 1 / 2 ", 0, ""},
      {"a map not shown by the filter",
       ended_on("m0007.map", MapOrder::as_listed, MapFilter::favourites,
                {played("m0007.map", 5), played("m0009.map", 5, true)}),
       "  Page: 1 / 1 ", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BrowserSession one;
    MemoryNotes kept;
    kept.outcome = Outcome::read;
    kept.kept = c.kept;
    one.notes = &kept;
    add_maps(one, 150);
    one.keys({keys::esc});
    ASSERT_EQ(one.run(), 0);
    const std::string& screen = one.screens.at(0);
    EXPECT_EQ(screen_row_text(screen, 23).substr(0, 14), c.page);
    EXPECT_EQ(highlighted_slot(screen), c.slot);
    EXPECT_EQ(screen_row_text(screen, 1).substr(1, c.label.size()), c.label);
    // The notes of a map gone are kept as they were.
    EXPECT_EQ(kept.kept.maps, c.kept.maps);
  }
}

TEST_F(MarksAndOrderTest, EveryOrderAndFilterAtTheMostNamesTheStoreHolds) {
  constexpr int most = 3548;
  add_maps(session, most, "n%07d.map");
  notes.outcome = Outcome::read;
  // Every second map is noted: 1774 played and as many never played. Of the played ones the
  // multiples of 6 are favourites, 0 to 3546, which makes 592. Map 3547 is odd and last, so the
  // run starts on the last page, 34, as 33 * 105 = 3465.
  for (int number = 0; number < most; number += 2) {
    notes.kept.maps.push_back(played(numbered("n%07d.map", number), number, number % 6 == 0));
  }
  notes.kept.lastHighlighted = numbered("n%07d.map", 3547);
  session.keys({"s", "s", "s", "h", "s", "h", "s", "h", "r", "f", "s", "h", keys::end, keys::esc});
  ASSERT_EQ(session.run(), 0);
  EXPECT_EQ(session.report, "");
  const std::vector<std::string>& screens = session.screens;
  ASSERT_EQ(screens.size(), 14u);
  EXPECT_EQ(screen_row_text(screens[0], 23).substr(0, 16), "  Page: 34 / 34 ");
  EXPECT_EQ(slot_text(screens[0], highlighted_slot(screens[0])), "N0003547.MAP");
  // The highlight stays on its map through the orders.
  for (std::size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(slot_text(screens[i], highlighted_slot(screens[i])), "N0003547.MAP") << i;
  }
  // "Maps found: 3548 " starts at cell 31 and takes 17 cells, which puts the bracket at 48. This
  // screen follows the first H, the one two further on the second.
  EXPECT_EQ(screen_row_text(screens[4], 23).find("(1774 shown)"), 48u);
  EXPECT_EQ(screen_row_text(screens[6], 23).find("(592 shown)"), 48u);
  // The last H shows the never played again: 1774 maps need 17 pages, 16 * 105 being 1680. F on
  // the map R picked does not take it out of them, since a favourite is not a play.
  EXPECT_EQ(screen_row_text(screens[13], 23).substr(0, 16), "  Page: 17 / 17 ");
}

TEST_F(MarksAndOrderTest, TheFindLineFindsInTheOrderShownAndTakesTheLettersAsText) {
  session.write_file("bz.map");
  session.write_file("b_very_long_name.map");
  session.write_file("c.map");
  session.keys({"/", keys::esc, "s", "s", "s", "s", "/", "b", "z", keys::enter, "/", "s", "h", "r",
                "f", keys::esc, keys::esc});
  ASSERT_EQ(session.run(), 0);
  const std::vector<std::string>& screens = session.screens;
  ASSERT_EQ(screens.size(), 17u);
  // By name the long one comes first; bz.map is found in its place there.
  EXPECT_EQ(screen_row_text(screens[6], 1).substr(1, 18), "Order: name A to Z");
  // Screen 10 follows Enter. The four S before the search put the long name in slot 0, so bz.map
  // is found in slot 1 and not in the place it has as listed.
  EXPECT_EQ(highlighted_slot(screens[10]), 1);
  EXPECT_EQ(slot_text(screens[10], 1), "BZ.MAP      ");
  EXPECT_EQ(screen_row_text(screens[15], 24).substr(0, 12), "  Find: shrf");
  // Row 1 is where the order and the filter are named, so its being unchanged shows that the S and
  // H typed went to the find line.
  EXPECT_EQ(screen_row_text(screens[15], 1), screen_row_text(screens[10], 1));
  EXPECT_TRUE(notes.kept.maps.empty());
}

TEST_F(MarksAndOrderTest, Row24SaysOnceThatTheNotesWereSetAsideOrCannotBeKept) {
  struct Case {
    Outcome outcome;
    std::string note;
    int writes;
  };
  // With damaged notes the run still writes: F was pressed with keys waiting behind it, so its
  // mark and the last place go out in one write at the end. Where no notes can be kept, not even
  // that write is tried.
  const Case cases[] = {
      {Outcome::set_aside, "The notes were damaged: set aside, started afresh", 1},
      {Outcome::unavailable, "No notes can be kept: this run is not remembered", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    BrowserSession one;
    MemoryNotes kept;
    kept.outcome = c.outcome;
    one.notes = &kept;
    add_maps(one, 3);
    one.keys({keys::right, "f", keys::right, keys::esc});
    ASSERT_EQ(one.run(), 0);
    ASSERT_EQ(one.screens.size(), 4u);
    EXPECT_EQ(screen_row_text(one.screens[0], 24).substr(22, 1 + c.note.size()), " " + c.note);
    for (std::size_t i = 1; i < one.screens.size(); ++i) {
      EXPECT_EQ(screen_row_text(one.screens[i], 24).find(c.note), std::string::npos) << i;
    }
    EXPECT_EQ(kept.writes, c.writes);
  }
}

TEST_F(MarksAndOrderTest, AFailedWriteIsSaidOnceAndTheRunGoesOn) {
  add_maps(session, 3);
  notes.refuseWrites = true;
  // The keys after F come once its write was tried, as a player's would.
  notes.onWrite = [this] {
    // The count takes in refused writes as well. Without the test for the first one, the second
    // F's write would queue these keys again, and so on without end.
    if (notes.writes == 1) session.keys({keys::right, "f", keys::right});
  };
  session.keys({"f"});
  EXPECT_EQ(session.run(), 0);
  const std::string note = "The notes could not be written; the run goes on";
  ASSERT_EQ(session.screens.size(), 4u);
  EXPECT_EQ(screen_row_text(session.screens[0], 24).find(note), std::string::npos);
  EXPECT_EQ(screen_row_text(session.screens[1], 24).substr(22, 1 + note.size()), " " + note);
  EXPECT_EQ(mark_of(session.screens[1], 0), favourite_mark);
  EXPECT_EQ(screen_row_text(session.screens[2], 24).find(note), std::string::npos);
  EXPECT_EQ(screen_row_text(session.screens[3], 24).find(note), std::string::npos);
  // There is no Esc, so the run ends when the keys run out, and the last Right has no later poll
  // to keep its screen. The session's own screen is read for it.
  EXPECT_EQ(session.row_text(24).find(note), std::string::npos);
  EXPECT_GE(notes.writes, 2);
}

TEST_F(MarksAndOrderTest, WrittenOnlyWhenChangedOnceTheScreenIsShownAndAtTheEnd) {
  add_maps(session, 3);
  notes.outcome = Outcome::read;
  notes.kept.lastHighlighted = "m0001.map";
  std::vector<int> writesAtKeys;
  session.atEachKey = [&] { writesAtKeys.push_back(notes.writes); };
  // The mark is on the screen shown before the notes with it are written.
  notes.onWrite = [this] { EXPECT_EQ(session.character_at(2, 16 + 13), 3u); };
  // S and H as they were at the start change nothing; F is written once the keys ran out.
  session.keys({keys::right, keys::left, "s", "s", "s", "s", "s", "h", "h", "h", "f"});
  EXPECT_EQ(session.run(), 0);
  // One entry for each of the 11 keys, all 0: while keys are waiting nothing is written, not even
  // for the F polled last.
  EXPECT_EQ(writesAtKeys, std::vector<int>(11, 0));
  EXPECT_EQ(notes.writes, 1);
  EXPECT_EQ(notes.kept.lastHighlighted, "m0001.map");
  ASSERT_EQ(notes.kept.maps.size(), 1u);
  EXPECT_EQ(notes.kept.maps[0].realName, "m0001.map");
  // The callback looks at the fixture's session, whose run is over; the writes of the sessions
  // below have nothing to do with that screen.
  notes.onWrite = nullptr;

  struct Case {
    std::vector<std::string> keys;
    int writes;
    std::string lastHighlighted;
  };
  // The sessions share one notes object, so each starts where the one before ended and the writes
  // add up from the 1 above. The first changes nothing, the second ends on another map, and the
  // third changes only the order and ends without Esc.
  const Case cases[] = {
      {{keys::right, keys::left, keys::esc}, 1, "m0001.map"},
      {{keys::right, keys::esc}, 2, "m0002.map"},
      {{"s"}, 3, "m0002.map"},
  };
  for (const Case& c : cases) {
    BrowserSession again;
    again.notes = &notes;
    add_maps(again, 3);
    again.keys(c.keys);
    EXPECT_EQ(again.run(), 0);
    EXPECT_EQ(notes.writes, c.writes);
    EXPECT_EQ(notes.kept.lastHighlighted, c.lastHighlighted);
  }
  EXPECT_EQ(notes.kept.order, MapOrder::newest_first);
}

// The page's marks are under the view: its title row shows the mark of the map it draws.
TEST_F(MarksAndOrderTest, InTheMapViewTheTitleRowShowsTheMarkThatFToggles) {
  testing::MapDrawing room;
  // Four corners joined into a closed square give the view a map it can draw.
  testing::add_loop(room.walls, {{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}});
  session.write_file("room.map", testing::drawn_map_file(room));
  session.keys({"v", "f", "f", keys::esc});
  ASSERT_EQ(session.run(), 0);
  ASSERT_EQ(session.screens.size(), 4u);
  EXPECT_EQ(screen_row_text(session.screens[2], 2).substr(0, 12),
            std::string(" room.map ") + favourite_mark + " ");
  // The second F must take back everything the first put on the screen, so the whole screens are
  // compared and not just the title row.
  EXPECT_EQ(session.screens[3], session.screens[1]);
}

}  // namespace
}  // namespace mapbrowser

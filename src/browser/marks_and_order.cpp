/*
 * Remembers plays, edits and favourites for the maps of a folder, and works out which maps the
 * pages show and in which order. Three numberings meet here: a place indexes shown_, which gives
 * an index into listed_, whose note field gives an index into notes_.maps, or -1 for none. start()
 * reads the notes and takes the listing only when there were notes to read; otherwise the first
 * method that acts on a map or changes the arrangement takes it. Changes gather in notes_ and
 * reach the folder through keep(), while keep_at_end() first adds the highlight and compares order
 * and filter with what was last kept.
 */
#include "browser/marks_and_order.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <new>
#include <numeric>

#include "browser/map_details.h"
#include "browser/page_grid.h"
#include "browser/status_cells.h"
#include "console/ascii_case.h"
#include "console/pc_colors.h"
#include "console/screen_memory.h"
#include "system/files.h"

namespace mapbrowser {
namespace {

// Row 1's names: the order's after its label on the left, the filter's ending one cell before
// the row's end; the first run's order and filter have none.
constexpr std::array<std::string_view, 5> order_names = {"", "newest first", "largest first",
                                                         "last played", "name A to Z"};
// Indexed by the filter's value, as order_names is by the order's. The array sizes are also the
// moduli in rearranged(), so a new order or filter needs its name at the matching index to be
// reached at all.
constexpr std::array<std::string_view, 3> filter_names = {"", "never played", "favourites"};
constexpr std::string_view order_label = "Order: ";
constexpr std::string_view filter_label = "Shown: ";
constexpr int order_column = 2;

// message_ holds only a view of these texts, which works because string literals live as long as
// the program.
constexpr std::string_view set_aside_note = "The notes were damaged: set aside, started afresh";
constexpr std::string_view unavailable_note = "No notes can be kept: this run is not remembered";
constexpr std::string_view write_failed_note = "The notes could not be written; the run goes on";
constexpr std::string_view none_shown_note = "No map is shown: [H] shows the others";

constexpr auto header_attribute =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::white, pc_color::green));
constexpr auto count_attribute =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::light_cyan, pc_color::blue));

std::int64_t now_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Rounds down to a whole UTC day: 86399 gives 1970-01-01 and 86400 gives 1970-01-02. The local
// time zone plays no part.
std::string utc_date(std::int64_t seconds) {
  const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(
      std::chrono::sys_seconds(std::chrono::seconds(seconds)));
  const std::chrono::year_month_day date(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// A null note means a map nothing was ever noted for, so it counts as never played and as no
// favourite.
bool wanted_by(MapFilter filter, const MapNote* note) {
  switch (filter) {
    case MapFilter::all:
      return true;
    case MapFilter::never_played:
      return note == nullptr || note->plays == 0;
    case MapFilter::favourites:
      return note != nullptr && note->favourite;
  }
  return true;
}

// A name compared by its ASCII letters in one case, then byte for byte.
bool name_before(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return ascii_lower(c); };
  // "alpha" comes before "Beta" because the letters are compared in one case. Names that differ
  // only in case fall through to the last line, where "MAP" precedes "map".
  const bool folded =
      std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
        // Compared as unsigned, so that bytes above 127 sort after the ASCII letters even where
        // char is signed.
        return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
      });
  if (folded) return true;
  const bool foldedAfter =
      std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [&](char x, char y) {
        return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
      });
  // Reached with a result of true only when neither name comes first in one case. Without this
  // second test such names would count as equal, and the sort would leave them as listed.
  return !foldedAfter && a < b;
}

}  // namespace

bool MarksAndOrder::start(Run& run, const PageFace& page) {
  // Seeded before the early return, since random_place() also works in a run that keeps no notes.
  random_.seed(std::random_device{}());
  if (run.notes == nullptr) return false;
  try {
    outcome_ = run.notes->read(notes_);
  } catch (const std::bad_alloc&) {
    // A read that ran out of memory may have filled part of the notes. They are emptied, and the
    // outcome becomes unavailable, which stops keep() from writing these empty notes over the
    // stored ones.
    notes_ = {};
    outcome_ = FolderNotes::ReadOutcome::unavailable;
  }
  if (outcome_ != FolderNotes::ReadOutcome::read) notes_ = {};
  if (outcome_ == FolderNotes::ReadOutcome::set_aside) message_ = set_aside_note;
  if (outcome_ == FolderNotes::ReadOutcome::unavailable) message_ = unavailable_note;
  // False only when the folder had no notes yet: plays are then counted but not shown during this
  // run.
  showsPlays_ = outcome_ != FolderNotes::ReadOutcome::none;
  // The kept values are the baseline that keep_at_end() compares with. They are copied after the
  // reset above, so they are the defaults when nothing was read.
  keptHighlighted_ = notes_.lastHighlighted;
  keptOrder_ = notes_.order;
  keptFilter_ = notes_.filter;
  if (outcome_ != FolderNotes::ReadOutcome::read) return false;
  take_listing(run, page);
  // The listing must be taken first, as arrange() builds the shown list from it. With the default
  // order and filter the page keeps the scan's own arrangement, and arranged_ stays false.
  if (notes_.order != MapOrder::as_listed || notes_.filter != MapFilter::all) arrange(run);
  return arranged_ || place_of_last_highlighted().has_value();
}

// The names lie end to end in names_, and nameEnds_ holds where each one stops. "AB" and "CDE" are
// stored as "ABCDE" with ends 2 and 5, so index 1 starts at 2 and is 3 long.
std::string_view MarksAndOrder::listed_name(std::size_t listed) const {
  const std::uint32_t start = listed == 0 ? 0 : nameEnds_[listed - 1];
  return std::string_view(names_).substr(start, nameEnds_[listed] - start);
}

std::string_view MarksAndOrder::real_name(std::size_t listed) const {
  const ListedMap& map = listed_[listed];
  if (map.realLength == 0) return listed_name(listed);
  return std::string_view(realNames_).substr(map.realStart, map.realLength);
}

std::optional<std::size_t> MarksAndOrder::listed_as(std::string_view shortName, std::size_t& next) {
  // The folder gives its names in the order of the 8.3 names, which is the list's as a rule:
  // the map after the last one found is looked at first, and a table made only when that fails.
  if (next < listed_.size() && equal_ignoring_case(listed_name(next), shortName)) return next++;
  if (byShortName_.empty()) {
    byShortName_.reserve(listed_.size());
    for (std::size_t map = 0; map < listed_.size(); ++map) {
      // If two maps were listed under one name, emplace keeps the first.
      byShortName_.emplace(upper_ascii(listed_name(map)), static_cast<std::uint32_t>(map));
    }
  }
  const auto found = byShortName_.find(upper_ascii(shortName));
  if (found == byShortName_.end()) return std::nullopt;
  // Going on from behind the map just found lets the following names match by the quick comparison
  // again.
  next = found->second + 1;
  return found->second;
}

void MarksAndOrder::take_listing(Run& run, const PageFace& page) {
  if (listingTaken_) return;
  listingTaken_ = true;
  // Must run before arrange() first sets arranged_: from then on the browser answers map_count()
  // with the number of shown maps, not of listed ones.
  const std::size_t maps = page.map_count();
  listed_.resize(maps);
  nameEnds_.reserve(maps);
  for (std::size_t map = 0; map < maps; ++map) {
    names_ += page.listed_name(map);
    nameEnds_.push_back(static_cast<std::uint32_t>(names_.size()));
  }
  // The folder's own names behind the listed 8.3 names, kept where they differ; a list made by
  // another interpreter may hold names the view did not list, which keep their listed name.
  std::size_t next = 0;
  for_each_listed_name(run, "MAP", [&](std::string_view shortName, std::string_view hostName) {
    const std::optional<std::size_t> map = listed_as(shortName, next);
    // This comparison is exact, while listed_as() ignores case. A host name "abc.map" listed as
    // "ABC.MAP" is therefore kept as a real name of its own.
    if (!map || hostName == listed_name(*map)) return;
    listed_[*map].realStart = static_cast<std::uint32_t>(realNames_.size());
    listed_[*map].realLength = static_cast<std::uint32_t>(hostName.size());
    realNames_ += hostName;
  });
  // Emptied so that the pass for sizes and times starts with the quick comparison and builds its
  // own table if it needs one.
  byShortName_ = {};
  // The notes follow the list's order where they can, and are looked up by name where not,
  // through their places in the order of their names (made only then).
  std::vector<std::uint32_t> notesByName;
  std::size_t nextNote = 0;
  for (std::size_t map = 0; map < maps; ++map) {
    const std::string_view name = real_name(map);
    // With maps A, B, C and notes for A and C, A takes note 0, B is searched for in vain, and C
    // still matches note 1 because the miss left nextNote alone.
    if (nextNote < notes_.maps.size() && notes_.maps[nextNote].realName == name) {
      listed_[map].note = static_cast<std::int32_t>(nextNote++);
      continue;
    }
    if (notesByName.empty()) {
      notesByName.resize(notes_.maps.size());
      // Positions are sorted instead of the notes themselves, because listed_ refers to notes by
      // their index and the stored order should stay.
      std::iota(notesByName.begin(), notesByName.end(), 0u);
      std::sort(notesByName.begin(), notesByName.end(), [this](std::uint32_t a, std::uint32_t b) {
        return notes_.maps[a].realName < notes_.maps[b].realName;
      });
    }
    const auto found = std::lower_bound(notesByName.begin(), notesByName.end(), name,
                                        [this](std::uint32_t note, std::string_view wanted) {
                                          return notes_.maps[note].realName < wanted;
                                        });
    // lower_bound gives the first name not less than the wanted one, which may be a different name
    // or the end.
    if (found == notesByName.end() || notes_.maps[*found].realName != name) continue;
    listed_[map].note = static_cast<std::int32_t>(*found);
    nextNote = *found + 1;
  }
  shown_.resize(maps);
  // Everything is shown as listed at first, so place and listed index are the same until arrange()
  // runs. The browser's map count comes from a 16-bit integer, so the indices fit the 16-bit
  // entries.
  for (std::size_t map = 0; map < maps; ++map) shown_[map] = static_cast<std::uint16_t>(map);
}

// Runs once, and only when an order by time or size is first chosen.
void MarksAndOrder::take_file_details(Run& run) {
  if (detailsTaken_) return;
  detailsTaken_ = true;
  std::size_t next = 0;
  for_each_listed_file(run, "MAP",
                       [&](std::string_view shortName, std::int64_t size, std::int64_t modified) {
                         const std::optional<std::size_t> map = listed_as(shortName, next);
                         // A file that the list does not hold is passed over. A listed map that
                         // gets no details keeps size -1 and time 0, and so sorts behind even an
                         // empty file when the largest come first.
                         if (!map) return;
                         listed_[*map].size = size;
                         listed_[*map].modified = modified;
                       });
  byShortName_ = {};
}

std::string_view MarksAndOrder::shown_name(std::size_t place) const {
  return listed_name(shown_[place]);
}

// Makes an empty note under the map's real name if there is none. The reference holds only until
// the next note is added, since the vector may then move; that is why listed_ stores an index and
// not a pointer.
MapNote& MarksAndOrder::note_of(std::size_t listed) {
  ListedMap& map = listed_[listed];
  if (map.note < 0) {
    map.note = static_cast<std::int32_t>(notes_.maps.size());
    notes_.maps.push_back({.realName = std::string(real_name(listed))});
  }
  return notes_.maps[static_cast<std::size_t>(map.note)];
}

const MapNote* MarksAndOrder::note_at(std::size_t place) const {
  if (!listingTaken_ || place >= shown_.size()) return nullptr;
  const std::int32_t note = listed_[shown_[place]].note;
  return note < 0 ? nullptr : &notes_.maps[static_cast<std::size_t>(note)];
}

std::uint8_t MarksAndOrder::mark_at(std::size_t place) const {
  const MapNote* const note = note_at(place);
  if (note == nullptr) return ' ';
  // Tested before the plays and without showsPlays_, so a favourite marked in a folder's first run
  // shows at once.
  if (note->favourite) return favourite_mark;
  return note->plays > 0 && showsPlays_ ? played_mark : ' ';
}

std::string MarksAndOrder::played_text(std::size_t place) const {
  const MapNote* const note = note_at(place);
  if (note == nullptr || note->plays == 0 || !showsPlays_) return {};
  std::string text = std::to_string(note->plays) + (note->plays == 1 ? " play" : " plays");
  // A time of 0 stands for no known date, and the text then ends after the count.
  if (note->lastPlayed > 0) text += ", last " + utc_date(note->lastPlayed);
  return text;
}

void MarksAndOrder::note_play(Run& run, const PageFace& page, std::size_t place) {
  // With nothing kept the screens after a game are today's; F, S, H and R act for the run.
  if (run.notes == nullptr) return;
  // shown_ is empty until the listing is taken, so testing the place first would drop the first
  // play of a run.
  take_listing(run, page);
  if (place >= shown_.size()) return;
  MapNote& note = note_of(shown_[place]);
  ++note.plays;
  note.lastPlayed = now_seconds();
  changed_ = true;
}

void MarksAndOrder::note_edit(Run& run, const PageFace& page, std::size_t place) {
  if (run.notes == nullptr) return;
  take_listing(run, page);
  if (place >= shown_.size()) return;
  note_of(shown_[place]).lastEdited = now_seconds();
  changed_ = true;
}

// Works without stored notes too, for this run only. The shown list is not remade here: under the
// favourites filter a map that loses its mark stays in place until the next arrange().
void MarksAndOrder::toggle_favourite(Run& run, const PageFace& page, std::size_t place) {
  take_listing(run, page);
  if (place >= shown_.size()) return;
  MapNote& note = note_of(shown_[place]);
  note.favourite = !note.favourite;
  changed_ = true;
}

void MarksAndOrder::arrange(Run& run) {
  // From here on the page's map indices mean places in shown_, and the browser asks shown_count()
  // for its number of maps.
  arranged_ = true;
  if (notes_.order == MapOrder::newest_first || notes_.order == MapOrder::largest_first) {
    take_file_details(run);
  }
  // Rebuilt from the whole listing each time, in listed order, so one choice leaves no trace in
  // the next and equal maps fall back to the scan's order.
  shown_.clear();
  for (std::size_t map = 0; map < listed_.size(); ++map) {
    const std::int32_t note = listed_[map].note;
    if (wanted_by(notes_.filter,
                  note < 0 ? nullptr : &notes_.maps[static_cast<std::size_t>(note)])) {
      shown_.push_back(static_cast<std::uint16_t>(map));
    }
  }
  // A map without a note counts as last played at 0 and so goes to the end.
  const auto lastPlayed = [this](std::uint16_t map) -> std::int64_t {
    const std::int32_t note = listed_[map].note;
    return note < 0 ? 0 : notes_.maps[static_cast<std::size_t>(note)].lastPlayed;
  };
  // Stable: maps alike stay in the order listed.
  switch (notes_.order) {
    case MapOrder::as_listed:
      break;
    case MapOrder::newest_first:
      std::stable_sort(shown_.begin(), shown_.end(), [this](std::uint16_t a, std::uint16_t b) {
        return listed_[a].modified > listed_[b].modified;
      });
      break;
    case MapOrder::largest_first:
      std::stable_sort(shown_.begin(), shown_.end(), [this](std::uint16_t a, std::uint16_t b) {
        return listed_[a].size > listed_[b].size;
      });
      break;
    case MapOrder::last_played_first:
      std::stable_sort(shown_.begin(), shown_.end(), [&](std::uint16_t a, std::uint16_t b) {
        return lastPlayed(a) > lastPlayed(b);
      });
      break;
    case MapOrder::name:
      std::stable_sort(shown_.begin(), shown_.end(), [this](std::uint16_t a, std::uint16_t b) {
        return name_before(real_name(a), real_name(b));
      });
      break;
  }
}

std::optional<std::size_t> MarksAndOrder::place_of_listed(std::size_t listed) const {
  const auto found = std::find(shown_.begin(), shown_.end(), listed);
  if (found == shown_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - shown_.begin());
}

// Remembers the highlighted map by its listed index, which no arrangement changes, then looks up
// its new place. Falls back to the first place when the map is hidden.
std::size_t MarksAndOrder::rearranged(Run& run, const PageFace& page, std::size_t place,
                                      bool order) {
  take_listing(run, page);
  if (place < shown_.size()) {
    hiddenHighlight_ = shown_[place];
  } else if (!shown_.empty()) {
    // Forgotten only when the highlight stood on an empty slot while maps were shown. If nothing
    // was shown, the older value stays: map 7, hidden by a favourites filter without favourites,
    // is highlighted again once the filter goes back to all.
    hiddenHighlight_.reset();
  }
  if (order) {
    // Steps through the orders and wraps: from value 4, (4 + 1) % 5 gives 0, the listed order.
    // changed_ is not set here; keep_at_end() notices the difference.
    notes_.order = static_cast<MapOrder>((static_cast<int>(notes_.order) + 1) %
                                         static_cast<int>(order_names.size()));
  } else {
    notes_.filter = static_cast<MapFilter>((static_cast<int>(notes_.filter) + 1) %
                                           static_cast<int>(filter_names.size()));
  }
  arrange(run);
  const std::optional<std::size_t> now =
      hiddenHighlight_ ? place_of_listed(*hiddenHighlight_) : std::nullopt;
  return now.value_or(0);
}

std::size_t MarksAndOrder::next_order(Run& run, const PageFace& page, std::size_t place) {
  return rearranged(run, page, place, true);
}

std::size_t MarksAndOrder::next_filter(Run& run, const PageFace& page, std::size_t place) {
  return rearranged(run, page, place, false);
}

std::optional<std::size_t> MarksAndOrder::random_place(Run& run, const PageFace& page,
                                                       std::size_t place) {
  take_listing(run, page);
  if (shown_.empty()) return std::nullopt;
  std::vector<std::uint16_t> candidates;
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const MapNote* const note = note_at(i);
    if (i != place && (note == nullptr || note->plays == 0)) {
      candidates.push_back(static_cast<std::uint16_t>(i));
    }
  }
  // Everything else shown was played already, so any map but the highlighted one will do.
  if (candidates.empty()) {
    for (std::size_t i = 0; i < shown_.size(); ++i) {
      if (i != place) candidates.push_back(static_cast<std::uint16_t>(i));
    }
  }
  // Only the highlighted map is shown. Returning here also protects the next line, where a size of
  // 0 minus 1 would wrap to a huge upper bound.
  if (candidates.empty()) return place;
  std::uniform_int_distribution<std::size_t> pick(0, candidates.size() - 1);
  return candidates[pick(random_)];
}

// Compares real names exactly, and finds nothing when the filter hides the map or the folder no
// longer lists it.
std::optional<std::size_t> MarksAndOrder::place_of_last_highlighted() const {
  if (notes_.lastHighlighted.empty()) return std::nullopt;
  for (std::size_t place = 0; place < shown_.size(); ++place) {
    if (real_name(shown_[place]) == notes_.lastHighlighted) return place;
  }
  return std::nullopt;
}

void MarksAndOrder::draw_status(TextScreen& screen, int foundDigits) const {
  if (notes_.order != MapOrder::as_listed) {
    const std::string text =
        std::string(order_label) + std::string(order_names[static_cast<int>(notes_.order)]);
    status_cells::put(screen, 1, order_column, text, header_attribute);
  }
  if (notes_.filter != MapFilter::all) {
    const std::string text =
        std::string(filter_label) + std::string(filter_names[static_cast<int>(notes_.filter)]);
    // Columns count from 1: "Shown: favourites" has 17 characters, so it starts at 80 - 17 = 63
    // and fills cells 63 to 79.
    status_cells::put(screen, 1, screen_columns - static_cast<int>(text.size()), text,
                      header_attribute);
    // After "Maps found: N " on row 23.
    const std::string count = "(" + std::to_string(shown_.size()) + " shown)";
    // The label's 11 cells start at column 32, and the digits have a blank on each side. With 3
    // digits the count starts at column 48.
    status_cells::put(screen, 23, 32 + 11 + foundDigits + 2, count, count_attribute);
  }
}

void MarksAndOrder::draw_row_24(TextScreen& screen, int firstColumn) {
  std::string_view note = message_;
  // Taken out before drawing, so a message appears once, while the note that no map is shown
  // returns at each drawing as long as it holds.
  message_ = {};
  if (note.empty() && arranged_ && shown_.empty()) note = none_shown_note;
  if (note.empty()) return;
  // Reaches from firstColumn to the last column, and its blanks wipe what stood there. From column
  // 41 it is 40 cells: one blank, then up to 39 characters of the note, the rest cut off.
  // firstColumn must not exceed the screen's width, as the replacement starts at index 1.
  std::string line(static_cast<std::size_t>(screen_columns - firstColumn + 1), ' ');
  line.replace(1, std::min(note.size(), line.size() - 1), note.substr(0, line.size() - 1));
  status_cells::put(screen, 24, firstColumn, line, status_cells::text);
}

void MarksAndOrder::keep(Run& run) {
  if (!changed_) return;
  changed_ = false;
  if (run.notes == nullptr || outcome_ == FolderNotes::ReadOutcome::unavailable) return;
  bool written = false;
  try {
    written = run.notes->write(notes_);
  } catch (const std::bad_alloc&) {
    written = false;
  }
  if (written) {
    // The baseline moves only after a successful write. After a failure, a changed highlight,
    // order or filter still differs from it, and keep_at_end() tries again.
    keptHighlighted_ = notes_.lastHighlighted;
    keptOrder_ = notes_.order;
    keptFilter_ = notes_.filter;
  } else if (!writeFailed_) {
    // Only the first failure of a run sets the message; later ones pass silently.
    writeFailed_ = true;
    message_ = write_failed_note;
  }
}

void MarksAndOrder::keep_at_end(Run& run, const PageFace& page) {
  if (run.notes == nullptr || outcome_ == FolderNotes::ReadOutcome::unavailable) return;
  // Without a file, a run that ends as every first run starts, with no other order or filter
  // written on the way, has nothing to keep.
  const bool asStarted = outcome_ != FolderNotes::ReadOutcome::read && !changed_ &&
                         keptHighlighted_.empty() && page.highlighted_map() == 0 &&
                         notes_.order == MapOrder::as_listed && keptOrder_ == MapOrder::as_listed &&
                         notes_.filter == MapFilter::all && keptFilter_ == MapFilter::all;
  if (asStarted) return;
  // Once the listing is taken, the place leads through shown_ to the real name; before that, the
  // page gives the name itself. On an empty slot neither branch applies, and the earlier
  // remembered name stays.
  if (listingTaken_ && page.on_a_name() && page.highlighted_map() < shown_.size()) {
    notes_.lastHighlighted = real_name(shown_[page.highlighted_map()]);
  } else if (!listingTaken_ && page.on_a_name()) {
    notes_.lastHighlighted = page.highlighted_name();
  }
  // Compares values, not key presses: going through all five orders and back to the kept one
  // causes no write by itself. Marks still pending keep changed_ set whatever this test finds.
  if (notes_.lastHighlighted != keptHighlighted_ || notes_.order != keptOrder_ ||
      notes_.filter != keptFilter_) {
    changed_ = true;
  }
  keep(run);
}

}  // namespace mapbrowser

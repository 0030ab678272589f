// The player's marks and order: what the folder's notes keep of each map (its plays, when it was
// last played and edited, whether it is a favourite), the mark that gives its slot, and the
// order and the choice of maps in which the pages show the names that the scan listed. The
// notes are read once after the scan and written whole, only when they changed; nothing here
// reads the folder or runs a command: the names, sizes and times are those the scan's listing
// left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "browser/page_face.h"
#include "console/text_screen.h"
#include "system/folder_notes.h"
#include "system/run.h"

namespace mapbrowser {

class MarksAndOrder {
 public:
  // The marks in the slot's cell after the name, as glyphs of the PC set: a heart for a
  // favourite, a check for a map played before; a favourite's mark wins.
  static constexpr std::uint8_t favourite_mark = 0x03;
  static constexpr std::uint8_t played_mark = 0xFB;

  // After the scan, while the pages hold the names as listed: the notes are read once. True
  // when they ask for another order, filter or highlight than a first run's.
  bool start(Run& run, const PageFace& page);

  // Whether the pages show the maps in another arrangement than the scan's (once an order or
  // filter was chosen): map indices of the page are then places in shown order.
  bool arranged() const { return arranged_; }
  std::size_t shown_count() const { return shown_.size(); }
  // The name listed for the map shown at `place`, as the scan read it.
  std::string_view shown_name(std::size_t place) const;

  // The map at the place, its mark or a blank. A folder's first run (no notes for it at the
  // start) shows its screens as ever: its games are noted, and shown from the next run on.
  std::uint8_t mark_at(std::size_t place) const;
  // "3 plays, last 2027-01-04", or empty for a map never played.
  std::string played_text(std::size_t place) const;

  // A game that came back from P or M, the editor from E, F on the map; each keeps the notes
  // to be written. Launches are noted only where notes are kept.
  void note_play(Run& run, const PageFace& page, std::size_t place);
  void note_edit(Run& run, const PageFace& page, std::size_t place);
  void toggle_favourite(Run& run, const PageFace& page, std::size_t place);

  // The next order or filter; the place the map at `place` has then, or the first place when
  // it is no longer shown.
  std::size_t next_order(Run& run, const PageFace& page, std::size_t place);
  std::size_t next_filter(Run& run, const PageFace& page, std::size_t place);
  // A place of a map shown, one never played where there is one, another than `place` where
  // there is another; none when nothing is shown.
  std::optional<std::size_t> random_place(Run& run, const PageFace& page, std::size_t place);
  // Where the map highlighted at the last end is shown now, when it is.
  std::optional<std::size_t> place_of_last_highlighted() const;

  // The order's and the filter's names on row 1 while they are not the first run's, and the
  // count of maps shown beside the count found on row 23 (whose digits are `foundDigits` long);
  // on row 24, when nothing is shown, that none is, or once a note that the notes were set
  // aside or cannot be kept. Straight into screen memory, over the page as drawn.
  void draw_status(TextScreen& screen, int foundDigits) const;
  void draw_row_24(TextScreen& screen, int firstColumn);

  // Writes the notes when they changed: at once (pending changes), or at an end with the
  // highlight as it stands. False when a write failed; a failure is said on row 24 once.
  bool has_changes() const { return changed_; }
  void keep(Run& run);
  void keep_at_end(Run& run, const PageFace& page);

 private:
  struct ListedMap {
    // In realNames_, when the folder holds the map under another name than the listed one.
    std::uint32_t realStart = 0;
    std::uint32_t realLength = 0;
    std::int64_t size = -1;
    std::int64_t modified = 0;
    std::int32_t note = -1;  // in notes_.maps
  };

  // The names as listed, with their real names and their notes: taken at the first need.
  void take_listing(Run& run, const PageFace& page);
  void take_file_details(Run& run);
  std::string_view listed_name(std::size_t listed) const;
  std::string_view real_name(std::size_t listed) const;
  // The map listed under this 8.3 name, looked for at `next` first; `next` is then the one
  // after it.
  std::optional<std::size_t> listed_as(std::string_view shortName, std::size_t& next);
  MapNote& note_of(std::size_t listed);
  const MapNote* note_at(std::size_t place) const;
  // The shown list made again for the notes' order and filter.
  void arrange(Run& run);
  std::optional<std::size_t> place_of_listed(std::size_t listed) const;
  // The next order or filter made, and the place then of the map at `place`.
  std::size_t rearranged(Run& run, const PageFace& page, std::size_t place, bool order);

  FolderNotesData notes_;
  FolderNotes::ReadOutcome outcome_ = FolderNotes::ReadOutcome::none;
  // What the notes said, or were last written with, of the end's highlight, order and filter.
  std::string keptHighlighted_;
  MapOrder keptOrder_ = MapOrder::as_listed;
  MapFilter keptFilter_ = MapFilter::all;
  bool showsPlays_ = false;
  bool changed_ = false;
  bool writeFailed_ = false;
  // Said once on row 24.
  std::string_view message_;

  // Kept apart from the text store, whose room is the pages'.
  bool listingTaken_ = false;
  bool detailsTaken_ = false;
  std::string names_;
  std::vector<std::uint32_t> nameEnds_;
  std::vector<ListedMap> listed_;
  std::string realNames_;
  // Made only when the folder's names come in another order than the list's.
  std::unordered_map<std::string, std::uint32_t> byShortName_;
  bool arranged_ = false;
  std::vector<std::uint16_t> shown_;
  // The map highlighted when a choice left none shown: highlighted again once it is shown.
  std::optional<std::size_t> hiddenHighlight_;
  std::minstd_rand random_;
};

}  // namespace mapbrowser

// Row 24's details of the highlighted map, right of the help hint: the title its text names, or
// else the name the folder holds it under when the slot shows another, and its counts when it is
// a map. Read when the highlight lands on a name, through the open that the size is taken from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "browser/author_text.h"
#include "browser/map_details.h"
#include "browser/map_header.h"
#include "console/text_screen.h"

namespace mapbrowser {

class DetailsRow {
 public:
  // The map of `length` bytes that the slot shows as slotText, which the folder holds as
  // folderName.
  void read(std::string_view slotText, std::string_view folderName, std::uint32_t length,
            const ReadBytesAt& readAt);
  // The title and author that the map's text names, shown in place of the name; none: the
  // name as ever.
  void show_author(const AuthorText& author) { author_ = author; }
  // Straight into screen memory from `firstColumn` to the row's end: the details, or blanks on
  // an empty slot.
  void draw(TextScreen& screen, bool onAName, int firstColumn = details_first_column) const;
  // How often and when last the map was played ("3 plays, last 2027-01-04"; the part before
  // the comma stands alone where the whole does not fit), shown with its details; empty for never.
  void set_played(std::string played) { played_ = std::move(played); }
  void clear(TextScreen& screen) const;

  // Empty when the slot shows the name the folder holds.
  const std::string& real_name() const { return realName_; }
  const std::optional<MapCounts>& counts() const { return counts_; }

 private:
  // Kept apart from the text store, whose room is the map list's.
  std::string realName_;
  std::optional<MapCounts> counts_;
  AuthorText author_;
  std::string played_;
};

}  // namespace mapbrowser

// The map view: the highlighted map drawn from above over the page's rows, with the view's keys
// on row 24. The arrows and the page keys move the highlight on the page underneath exactly as
// there, and the page is drawn again under the view of the new map; P, M and E launch the map
// shown, after which the view comes back; F3, V, Esc and Enter close it.
#pragma once

#include <cstdint>
#include <optional>

#include "browser/key_table.h"
#include "browser/map_header.h"
#include "console/key_codes.h"
#include "console/map_picture.h"
#include "console/text_screen.h"

namespace mapbrowser {

class MapView {
 public:
  // What each key does over the view besides the keys that move, in the order they are tried.
  static constexpr KeyEffect keys[] = {
      {KeyKind::extended_key, scan::f3, KeyAction::close_view},
      {KeyKind::letter, 'v', KeyAction::close_view},
      {KeyKind::byte_key, 27, KeyAction::close_view},  // Esc
      {KeyKind::byte_key, 13, KeyAction::close_view},  // Enter
      {KeyKind::byte_key, 12, KeyAction::redraw},      // Ctrl-L
      {KeyKind::letter_on_a_name, 'p', KeyAction::next, 0, Next::play_map},
      {KeyKind::letter_on_a_name, 'm', KeyAction::next, 0, Next::play_without_monsters},
      {KeyKind::letter_on_a_name, 'e', KeyAction::next, 0, Next::edit_map},
      {KeyKind::letter_on_a_name, 't', KeyAction::open_text},
  };

  bool is_open() const { return open_; }
  void set_open(bool open) { open_ = open; }
  // The drawing of the highlighted map, read through the same open as its counts; only while
  // the view is open, as the page's cursor reads the counts alone.
  void read(std::uint64_t length, const std::optional<MapCounts>& counts,
            const ReadBytesAt& readAt);
  // An empty slot shows the view's cells without a map.
  void draw(TextScreen& screen, bool onAName) const;

 private:
  bool open_ = false;
  MapPicture picture_;
};

}  // namespace mapbrowser

// The map view: the highlighted map drawn from above over the page's rows, with the view's keys
// on row 24. The arrows and the page keys move the highlight on the page underneath exactly as
// there, and the page is drawn again under the view of the new map, fitted whole; + (and =, the
// same key unshifted) and - take the drawing closer and farther about its middle, 0 fits it
// whole again, and I, J, K and L move it up, left, down and right; P, M and E launch the map
// shown, after which the view comes back; F3, V, Esc and Enter close it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "browser/key_table.h"
#include "browser/map_header.h"
#include "console/key_codes.h"
#include "console/map_picture.h"
#include "console/picture_frame.h"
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
      // The find line opens on the page: a name typed over the view would start its letters.
      {KeyKind::byte_key, '/', KeyAction::open_find},
      // The arrows flip maps, and Shift with an arrow is the arrow itself on the PC keyboard:
      // the drawing moves by letters, I J K L laid out as the arrows are.
      {KeyKind::byte_key, '+', KeyAction::zoom_view, +1},
      {KeyKind::byte_key, '=', KeyAction::zoom_view, +1},
      {KeyKind::byte_key, '-', KeyAction::zoom_view, -1},
      {KeyKind::byte_key, '0', KeyAction::zoom_view, 0},
      {KeyKind::letter, 'i', KeyAction::pan_down, -1},
      {KeyKind::letter, 'k', KeyAction::pan_down, +1},
      {KeyKind::letter, 'j', KeyAction::pan_across, -1},
      {KeyKind::letter, 'l', KeyAction::pan_across, +1},
      {KeyKind::letter_on_a_name, 'f', KeyAction::toggle_favourite},
      {KeyKind::letter, 's', KeyAction::next_order},
      {KeyKind::letter, 'h', KeyAction::next_filter},
      {KeyKind::letter, 'r', KeyAction::random_map},
  };

  // Where row 24's details start while the view shows a map, right of its keys.
  static constexpr int details_first_column = 33;

  bool is_open() const { return open_; }
  void set_open(bool open) {
    open_ = open;
    framedMap_.clear();
  }
  // The drawing of the highlighted map, read through the same open as its counts; only while
  // the view is open, as the page's cursor reads the counts alone. The same map read again
  // while the view stays open (the page drawn again after F, S, H or the help) keeps its zoom
  // and place; another map, or the same one changed in length, is shown whole.
  void read(std::string_view realName, std::uint64_t length, const std::optional<MapCounts>& counts,
            const ReadBytesAt& readAt);
  // The highlight on an empty slot: the map after it is shown whole.
  void leave_map() { framedMap_.clear(); }
  // True while the view is open over a map that has something to draw.
  bool shows_drawing(bool onAName) const { return open_ && onAName && bounds_.has_value(); }
  // The drawing with `title` (screen cells) over its first row, and row 24's keys; where there
  // is nothing to draw (an empty slot, a file that is no map), the view's cells alone.
  void draw(TextScreen& screen, bool onAName, std::string_view title) const;
  // Row 24's keys of the view, left of the details.
  void draw_keys(TextScreen& screen, bool onAName) const;
  // +1 closer, -1 farther, 0 the whole map.
  void zoom(int step);
  // Quarters of the view across and down.
  void pan(int across, int down);
  const PictureFrame& frame() const { return frame_; }

 private:
  bool open_ = false;
  MapPicture picture_;
  std::optional<PictureBounds> bounds_;
  // Each map read is shown whole first.
  PictureFrame frame_;
  // The map and length that the frame was set for, while the view is open.
  std::string framedMap_;
  std::uint64_t framedLength_ = 0;
};

}  // namespace mapbrowser

// The map view: the highlighted map drawn from above over the page's rows, with the view's keys
// on row 24. The arrows and the page keys move the highlight on the page underneath exactly as
// there, and the page is drawn again under the view of the new map; P, M and E launch the map
// shown, after which the view comes back; F3, V, Esc and Enter close it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "browser/key_table.h"
#include "browser/map_header.h"
#include "console/map_picture.h"
#include "console/text_screen.h"

namespace mapbrowser {

class MapView {
 public:
  // What each key does over the view besides the keys that move, in the order they are tried.
  static std::span<const KeyEffect> keys();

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

#include "browser/map_view.h"

#include "browser/browser_texts.h"
#include "browser/map_picture_reader.h"
#include "browser/map_view_cells.h"
#include "console/pc_colors.h"
#include "console/picture_raster.h"

namespace mapbrowser {

void MapView::read(std::uint64_t length, const std::optional<MapCounts>& counts,
                   const ReadBytesAt& readAt) {
  picture_ = {};
  if (open_ && counts) picture_ = read_map_picture(length, *counts, readAt);
}

void MapView::draw(TextScreen& screen, bool onAName) const {
  PixelCanvas canvas(view_pixel_width, view_pixel_height);
  if (onAName) rasterise(picture_, canvas);
  draw_view_cells(canvas, screen);
  if (onAName) screen.show_picture(picture_, view_first_row, view_last_row);
  screen.move_cursor(24, 1);
  screen.set_colors(pc_color::light_red, pc_color::blue);
  screen.print_text(texts::view_keys_hint);
  screen.set_colors(pc_color::light_grey, pc_color::black);
}

}  // namespace mapbrowser

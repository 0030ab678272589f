#include "browser/map_view.h"

#include "browser/browser_texts.h"
#include "browser/map_details.h"
#include "browser/map_picture_reader.h"
#include "browser/map_view_cells.h"
#include "console/pc_colors.h"
#include "console/picture_raster.h"

namespace mapbrowser {

// The details over a map start right of the view's keys, and have room for the longest counts
// with a blank at each end.
constexpr std::string_view largest_counts = "65,535 sectors  65,535 walls  65,535 sprites";
static_assert(MapView::details_first_column ==
              static_cast<int>(texts::view_keys_hint.size() + texts::view_zoom_keys.size()) + 1);
static_assert(screen_columns - MapView::details_first_column + 1 >= largest_counts.size() + 2);

void MapView::read(std::string_view realName, std::uint64_t length,
                   const std::optional<MapCounts>& counts, const ReadBytesAt& readAt) {
  picture_ = {};
  const bool sameMap =
      open_ && !framedMap_.empty() && realName == framedMap_ && length == framedLength_;
  if (!sameMap) frame_.fit();
  framedMap_ = open_ ? std::string(realName) : std::string();
  framedLength_ = length;
  if (open_ && counts) picture_ = read_map_picture(length, *counts, readAt);
  bounds_ = picture_bounds(picture_);
}

void MapView::draw(TextScreen& screen, bool onAName, std::string_view title) const {
  PixelCanvas canvas(view_pixel_width, view_pixel_height);
  const bool drawing = shows_drawing(onAName);
  if (drawing) rasterise(picture_, canvas, frame_);
  draw_view_cells(canvas, screen);
  if (drawing) {
    // A text row over the drawing, which the image leaves to the cells.
    screen.move_cursor(view_first_row, 1);
    screen.set_colors(pc_color::light_red, pc_color::blue);
    const std::string shown = " " + fitted_cells(std::string(title), screen_columns - 2) + " ";
    screen.print_text(shown);
    screen.show_picture(picture_, frame_, {view_first_row, view_last_row, view_first_row + 1});
    // Under an image the title's row is text alone: the cells' coarser drawing beside the title
    // would stand out against the image's.
    if (screen.shows_picture()) {
      screen.set_colors(pc_color::light_grey, pc_color::black);
      screen.print_text(texts::eighty_spaces.substr(shown.size()));
    }
  } else {
    screen.hide_picture();
  }
  draw_keys(screen, onAName);
}

void MapView::draw_keys(TextScreen& screen, bool onAName) const {
  screen.move_cursor(24, 1);
  screen.set_colors(pc_color::light_red, pc_color::blue);
  screen.print_text(texts::view_keys_hint);
  if (shows_drawing(onAName)) screen.print_text(texts::view_zoom_keys);
  screen.set_colors(pc_color::light_grey, pc_color::black);
}

void MapView::zoom(int step) {
  if (step > 0) {
    frame_.zoom_in();
  } else if (step < 0) {
    frame_.zoom_out();
  } else {
    frame_.fit();
  }
}

void MapView::pan(int across, int down) {
  // In quarters of the cells' view, which shows the same part of the map as any image of it.
  if (bounds_) frame_.pan(*bounds_, across, down, view_pixel_width, view_pixel_height);
}

}  // namespace mapbrowser

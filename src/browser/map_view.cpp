// The map view: the highlighted map drawn from above over the page's rows, with row 24's
// details and the view's keys. The arrows and the page keys move the highlight on the page
// underneath exactly as there, and the page is drawn again under the view of the new map; P, M
// and E launch the map shown, after which the view comes back; F3, V, Esc and Enter close it.
#include "browser/browser.h"
#include "browser/browser_texts.h"
#include "browser/map_view_cells.h"
#include "console/key_codes.h"
#include "console/pc_colors.h"
#include "console/picture_raster.h"

namespace mapbrowser {
namespace {

// What each key does over the map view besides the keys that move (key_loop.cpp), in the order
// the keys are tried.
constexpr KeyEffect view_keys[] = {
    {KeyKind::extended_key, scan::f3, KeyAction::close_view},
    {KeyKind::letter, 'v', KeyAction::close_view},
    {KeyKind::control_key, 27, KeyAction::close_view},  // Esc
    {KeyKind::control_key, 13, KeyAction::close_view},  // Enter
    {KeyKind::control_key, 12, KeyAction::redraw},      // Ctrl-L
    {KeyKind::letter_on_a_name, 'p', KeyAction::next, 0, Next::play_map},
    {KeyKind::letter_on_a_name, 'm', KeyAction::next, 0, Next::play_without_monsters},
    {KeyKind::letter_on_a_name, 'e', KeyAction::next, 0, Next::edit_map},
};

}  // namespace

const Browser::KeyMode Browser::view_mode{view_keys, true, &Browser::draw_map_view, nullptr,
                                          &Browser::view_after_key};

std::optional<Next> Browser::view_after_key(const KeyEffect* key) {
  // A move of the cursor: the page comes back under the view for update_cursor, which reads
  // the names from the screen, and the view is drawn of the map it highlights.
  if (key != nullptr &&
      (key->effect == KeyAction::cursor_row || key->effect == KeyAction::cursor_column)) {
    return Next::show_page;
  }
  return std::nullopt;
}

void Browser::draw_map_view() {
  PixelCanvas canvas(view_pixel_width, view_pixel_height);
  if (on_a_name()) rasterise(mapPicture, canvas);
  draw_view_cells(canvas, screen_);
  if (on_a_name()) screen_.show_picture(mapPicture, view_first_row, view_last_row);
  screen_.move_cursor(24, 1);
  screen_.set_colors(pc_color::light_red, pc_color::blue);
  screen_.print_text(texts::view_keys_hint);
  screen_.set_colors(pc_color::light_grey, pc_color::black);
}

}  // namespace mapbrowser

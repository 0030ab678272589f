// The modes over the page that the key loop hands keys to: which is on top, and the browser's
// side of each, the work on the page that its part leaves to the browser.
#include <cstdint>
#include <string>

#include "browser/browser.h"
#include "browser/map_details.h"
#include "console/screen_memory.h"

namespace mapbrowser {

const Browser::KeyMode& Browser::top_mode() const {
  if (textPanel.is_open()) return text_mode;
  if (findLine.is_open()) return find_mode;
  return mapView.is_open() ? view_mode : page_mode;
}

const Browser::KeyMode Browser::view_mode{MapView::keys, true, &Browser::draw_map_view, nullptr,
                                          &Browser::view_after_key};

void Browser::draw_map_view() {
  // The title the map's text names, else the map's name; then the map's mark, which the view
  // covers on the page, so that F shows what it did.
  const std::string& title = mapText.author().title;
  std::string shown = title.empty() ? showable_name(highlighted_name()) : title;
  const std::uint8_t mark = on_a_name() ? marks.mark_at(highlighted_map()) : ' ';
  if (mark != ' ') {
    shown = fitted_cells(std::move(shown), screen_columns - 4);
    shown += ' ';
    shown += static_cast<char>(mark);
  }
  mapView.draw(screen_, on_a_name(), shown);
}

std::optional<Next> Browser::view_after_key(const KeyEffect* key) {
  // A move of the cursor: the page comes back under the view for update_cursor, which reads
  // the names from the screen, and the view is drawn of the map it highlights.
  if (key != nullptr &&
      (key->effect == KeyAction::cursor_row || key->effect == KeyAction::cursor_column)) {
    return Next::show_page;
  }
  // Row 24's details and the view's keys come back after the note of a key before.
  // So does the note that no map is shown, which the details' blanks cover.
  draw_details();
  mapView.draw_keys(screen_, on_a_name());
  marks.draw_row_24(screen_, mapView.shows_drawing(on_a_name()) ? MapView::details_first_column
                                                                : details_first_column);
  note_no_text(key);
  return std::nullopt;
}

const Browser::KeyMode Browser::find_mode{FindLine::keys, false, &Browser::draw_find_line,
                                          &Browser::type_find_character, &Browser::find_after_key};

void Browser::draw_find_line() {
  findLine.draw(screen_, *this);
}

void Browser::type_find_character() {
  findLine.type(*this, keyString.view());
}

std::optional<Next> Browser::find_after_key(const KeyEffect* /*key*/) {
  draw_find_line();
  return std::nullopt;
}

const Browser::KeyMode Browser::text_mode{TextPanel::keys, false, &Browser::draw_text_panel,
                                          nullptr, &Browser::text_after_key};

void Browser::open_text_panel() {
  if (!mapText.present()) return;
  // The cells take the view's image's place, as the help panel's do.
  screen_.hide_picture();
  textPanel.open(mapText.cells(), mapText.file_name());
}

void Browser::note_no_text(const KeyEffect* key) {
  if (key != nullptr && key->effect == KeyAction::open_text && !textPanel.is_open()) {
    // Right of the view's zoom keys while it draws a map, with a blank between as on the page.
    TextPanel::draw_no_text_note(screen_, mapView.shows_drawing(on_a_name())
                                              ? MapView::details_first_column + 1
                                              : details_first_column);
  }
}

void Browser::draw_text_panel() {
  textPanel.draw(screen_);
}

std::optional<Next> Browser::text_after_key(const KeyEffect* /*key*/) {
  textPanel.draw(screen_);
  return std::nullopt;
}

}  // namespace mapbrowser

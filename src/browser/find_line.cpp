// The find line on row 24: what is typed moves the highlight to the first map from the
// highlighted one on whose listed or real name holds it; Down and Up go to the next and the
// previous such map, Enter keeps the highlight, Esc puts it back where the find began. The
// names come from the browser's pages and from the folder's listing as the scan left it, taken
// once: no key reads the folder or opens a file but the highlighted map, as a cursor move does.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "browser/browser.h"
#include "browser/browser_texts.h"
#include "browser/map_details.h"
#include "browser/page_grid.h"
#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/numbers.h"
#include "console/pc_colors.h"
#include "console/screen_memory.h"
#include "system/files.h"

namespace mapbrowser {
namespace {

constexpr int find_row = 24;
constexpr int text_column = static_cast<int>(texts::find_label.size()) + 1;
// "no map matches" ends a cell before the last, as the map details do.
constexpr int note_column = screen_columns - static_cast<int>(texts::no_map_matches.size());
// The typed text's cells: up to the last column (where the cursor stands after a full line),
// or up to two cells before the note.
constexpr int text_end = screen_columns - 1;
constexpr int text_end_with_note = note_column - 3;

constexpr auto status_blank =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::black, pc_color::blue));
constexpr auto label_attribute =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::light_red, pc_color::blue));
constexpr auto text_attribute =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::light_grey, pc_color::blue));
// The name of the map found, apart from what was typed.
constexpr auto found_name_attribute =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::light_cyan, pc_color::blue));
// Two blanks after the typed text, and the name ends a cell before the last, as the details'.
constexpr int found_name_gap = 2;
constexpr int found_name_end = screen_columns - 1;
// A name cut to fewer cells would say nothing.
constexpr int found_name_least = 4;

using KeyKind = Browser::KeyKind;
using KeyAction = Browser::KeyAction;

// What each key does in the find line, in the order the keys are tried; any other character is
// typed, one the PC set lacks too, and any other extended key (F1, the page keys, Left and Right
// among them) does nothing.
constexpr Browser::KeyEffect find_keys[] = {
    {KeyKind::control_key, 13, KeyAction::keep_found},     // Enter
    {KeyKind::control_key, 27, KeyAction::restore_start},  // Esc
    {KeyKind::control_key, 8, KeyAction::take_back},       // Backspace
    {KeyKind::extended_key, scan::down, KeyAction::next_match, +1},
    {KeyKind::extended_key, scan::up, KeyAction::next_match, -1},
    {KeyKind::control_key, 12, KeyAction::redraw},  // Ctrl-L, as on the page
};

// What the screen shows of a typed character, as row 24 shows names: a control character,
// which the terminal would take as a command, as "?", and so one the PC set has no glyph for;
// every other as its glyph.
std::uint8_t shown_byte(char32_t typed) {
  if (typed < 0x20 || typed == 0x7F) return '?';
  return cp437::from_unicode(typed).value_or('?');
}

}  // namespace

std::size_t Browser::highlighted_map() const {
  return page::map_at(
      {round_to_int16(currentPage), {round_to_int16(cursorRow), round_to_int16(cursorColumn)}});
}

std::string Browser::highlighted_name() const {
  if (!detailsRow.real_name().empty()) return detailsRow.real_name();
  const std::string_view listed = selectedName.view();
  return std::string(listed.substr(0, listed.find_last_not_of(' ') + 1));
}

void Browser::highlight_map(std::size_t map) {
  const page::Place place = page::place_of(map);
  cursorRow = int_to_real(static_cast<std::int16_t>(place.slot.row));
  cursorColumn = int_to_real(static_cast<std::int16_t>(place.slot.column));
  // Another page is drawn as a cursor move across pages draws it.
  if (place.page != round_to_int16(currentPage)) {
    currentPage = int_to_real(static_cast<std::int16_t>(place.page));
    show_page();
  }
  update_cursor();
}

void Browser::take_findable_names() {
  if (findableNamesTaken) return;
  findableNamesTaken = true;
  const auto maps = static_cast<std::size_t>(round_to_int16(mapCount));
  for (std::size_t map = 0; map < maps; ++map) {
    const std::string_view pageText = PageTable[page::page_of(map)].view();
    std::string_view listed = pageText.substr(page::text_offset(map), page::slot_cells);
    findableNames.add(listed.substr(0, listed.find_last_not_of(' ') + 1));
  }
  // A file the list does not hold (the list made by another interpreter) is left out.
  for_each_listed_name(run_, "MAP", [this](std::string_view shortName, std::string_view hostName) {
    findableNames.add_real_name(shortName, hostName);
  });
}

void Browser::draw_find_line() {
  const std::u32string_view typed = findTyped;
  const bool found = findFound;
  // Beside what was typed, the name of the map it found, which may be the real name alone that
  // holds it.
  const bool showName = found && !typed.empty() && highlighted_map() < findableNames.size();
  const std::string foundName = showName ? highlighted_name() : std::string();
  const int lastTextColumn = found ? text_end : text_end_with_note;
  // The end of a long text, so that the cursor stays after what was typed last.
  const std::size_t room = static_cast<std::size_t>(lastTextColumn - text_column + 1);
  const std::u32string_view shown = typed.size() > room ? typed.substr(typed.size() - room) : typed;
  const auto put = [this](int column, std::uint8_t character, std::uint8_t attribute) {
    const auto offset = static_cast<std::uint16_t>(cell_offset(find_row, column));
    screen_.write_screen_byte(offset, character);
    screen_.write_screen_byte(offset + 1, attribute);
  };
  for (int column = 1; column <= screen_columns; ++column) put(column, ' ', status_blank);
  for (std::size_t i = 0; i < texts::find_label.size(); ++i) {
    put(1 + static_cast<int>(i), static_cast<std::uint8_t>(texts::find_label[i]), label_attribute);
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    put(text_column + static_cast<int>(i), shown_byte(shown[i]), text_attribute);
  }
  const int nameColumn = text_column + static_cast<int>(shown.size()) + found_name_gap;
  const int nameRoom = found_name_end - nameColumn + 1;
  if (found && !foundName.empty() && nameRoom >= found_name_least) {
    const std::string name = fitted_name(foundName, static_cast<std::size_t>(nameRoom));
    for (std::size_t i = 0; i < name.size(); ++i) {
      put(nameColumn + static_cast<int>(i), static_cast<std::uint8_t>(name[i]),
          found_name_attribute);
    }
  }
  if (!found) {
    for (std::size_t i = 0; i < texts::no_map_matches.size(); ++i) {
      put(note_column + static_cast<int>(i), static_cast<std::uint8_t>(texts::no_map_matches[i]),
          label_attribute);
    }
  }
  screen_.move_cursor(find_row, text_column + static_cast<int>(shown.size()));
  screen_.show_cursor();
}

const Browser::KeyMode Browser::find_mode{find_keys, false, nullptr, &Browser::type_find_character,
                                          &Browser::find_after_key};

void Browser::open_find_line() {
  take_findable_names();
  findStart = highlighted_map();
  findTyped.clear();
  findFound = true;
  findLineOpen = true;
}

std::optional<Browser::Next> Browser::find_after_key(const KeyEffect* /*key*/) {
  draw_find_line();
  return std::nullopt;
}

void Browser::close_find_line(bool backToStart) {
  if (backToStart && findStart != highlighted_map()) highlight_map(findStart);
  findLineOpen = false;
  draw_status_hint();
}

void Browser::search_names(std::size_t from, int step) {
  const std::optional<std::size_t> match = findableNames.find(findTyped, from, step);
  findFound = match.has_value();
  if (findFound && *match != highlighted_map()) highlight_map(*match);
}

void Browser::type_find_character() {
  const char32_t character = typed_character(keyString.view());
  if (character == 0) return;  // an extended key
  findTyped += character;
  search_names(highlighted_map(), +1);
}

void Browser::take_back_find_character() {
  if (!findTyped.empty()) findTyped.pop_back();
  // With nothing left to find, the highlight is back where it was, an empty slot too.
  if (findTyped.empty()) {
    findFound = true;
    if (findStart != highlighted_map()) highlight_map(findStart);
  } else {
    search_names(findStart, +1);
  }
}

// From the map after or before the highlighted one; past either end is round to the other (the
// one before the first wraps to the largest number).
void Browser::find_next_match(int step) {
  if (findFound) search_names(highlighted_map() + static_cast<std::size_t>(step), step);
}

void Browser::draw_status_hint() {
  for (int column = 1; column <= screen_columns; ++column) {
    const auto offset = static_cast<std::uint16_t>(cell_offset(find_row, column));
    const auto i = static_cast<std::size_t>(column - 1);
    const bool inHint = i < texts::help_hint.size();
    screen_.write_screen_byte(offset,
                              inHint ? static_cast<std::uint8_t>(texts::help_hint[i]) : ' ');
    screen_.write_screen_byte(offset + 1, inHint ? label_attribute : status_blank);
  }
  screen_.move_cursor(find_row, 1);
}

}  // namespace mapbrowser

#include "browser/find_line.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "browser/browser_texts.h"
#include "browser/map_details.h"
#include "browser/map_text.h"
#include "browser/status_cells.h"
#include "console/cp437.h"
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

// The name of the map found, apart from what was typed.
constexpr auto found_name_attribute =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::light_cyan, pc_color::blue));
// Two blanks after the typed text, and the name ends a cell before the last, as the details'.
constexpr int found_name_gap = 2;
constexpr int found_name_end = screen_columns - 1;
// A name cut to fewer cells would say nothing.
constexpr int found_name_least = 4;

// What the screen shows of a typed character, as row 24 shows names: a control character,
// which the terminal would take as a command, as "?", and so one the PC set has no glyph for;
// every other as its glyph.
std::uint8_t shown_byte(char32_t typed) {
  if (typed < 0x20 || typed == 0x7F) return '?';
  return cp437::from_unicode(typed).value_or('?');
}

// Row 24 as the page has it: the help hint, and blanks.
void draw_status_hint(TextScreen& screen) {
  for (int column = 1; column <= screen_columns; ++column) {
    const auto offset = static_cast<std::uint16_t>(cell_offset(find_row, column));
    const auto i = static_cast<std::size_t>(column - 1);
    const bool inHint = i < texts::help_hint.size();
    screen.write_screen_byte(offset, inHint ? static_cast<std::uint8_t>(texts::help_hint[i]) : ' ');
    screen.write_screen_byte(offset + 1, inHint ? status_cells::keys : status_cells::blank);
  }
  screen.move_cursor(find_row, 1);
}

}  // namespace

void FindLine::take_names(Run& run, const PageFace& page) {
  if (namesTaken_) return;
  namesTaken_ = true;
  const std::size_t maps = page.map_count();
  for (std::size_t map = 0; map < maps; ++map) names_.add(page.listed_name(map));
  // A file the list does not hold (the list made by another interpreter) is left out.
  for_each_listed_name(run, "MAP", [this](std::string_view shortName, std::string_view hostName) {
    names_.add_real_name(shortName, hostName);
  });
  // The start of each map's text, for its title and author lines: taken here, at the first
  // opening, and never before the first frame.
  if (run.folder == nullptr) return;
  std::string start;
  run.folder->for_each_text_beside("MAP",
                                   [this, &start](std::string_view shortName, OpenFile& text) {
                                     if (read_text_start(text, author_bytes_limit, start)) {
                                       names_.add_author_text(shortName, parse_author_text(start));
                                     }
                                   });
}

void FindLine::open(Run& run, const PageFace& page) {
  take_names(run, page);
  start_ = page.highlighted_map();
  typed_.clear();
  found_ = true;
  open_ = true;
}

void FindLine::close(PageFace& page, TextScreen& screen, bool backToStart) {
  if (backToStart && start_ != page.highlighted_map()) page.highlight_map(start_);
  open_ = false;
  draw_status_hint(screen);
}

void FindLine::search(PageFace& page, std::size_t from, int step) {
  const std::optional<std::size_t> match = names_.find(typed_, from, step);
  found_ = match.has_value();
  if (found_ && *match != page.highlighted_map()) page.highlight_map(*match);
}

void FindLine::type(PageFace& page, std::string_view key) {
  const char32_t character = typed_character(key);
  if (character == 0) return;  // an extended key
  typed_ += character;
  // A text that no map's name holds is held by none once it is longer, so the search is left
  // out: a long paste does not search every map again for an ever longer text.
  if (found_) search(page, page.highlighted_map(), +1);
}

void FindLine::take_back(PageFace& page) {
  if (!typed_.empty()) typed_.pop_back();
  // With nothing left to find, the highlight is back where it was, an empty slot too.
  if (typed_.empty()) {
    found_ = true;
    if (start_ != page.highlighted_map()) page.highlight_map(start_);
  } else {
    search(page, start_, +1);
  }
}

// From the map after or before the highlighted one; past either end is round to the other (the
// one before the first wraps to the largest number).
void FindLine::next_match(PageFace& page, int step) {
  if (found_) search(page, page.highlighted_map() + static_cast<std::size_t>(step), step);
}

void FindLine::draw(TextScreen& screen, const PageFace& page) const {
  const std::u32string_view typed = typed_;
  const bool found = found_;
  // Beside what was typed, the name of the map it found, which may be the real name alone that
  // holds it.
  const std::size_t map = page.highlighted_map();
  const bool showName = found && !typed.empty() && map < names_.size();
  // Found by its title or author alone, the map shows them in place of its name.
  const bool byAuthorText = showName && !names_.matches_by_name(map, typed);
  const std::string foundName = !showName      ? std::string()
                                : byAuthorText ? std::string(names_.author_shown(map))
                                               : page.highlighted_name();
  const int lastTextColumn = found ? text_end : text_end_with_note;
  // The end of a long text, so that the cursor stays after what was typed last.
  const std::size_t room = static_cast<std::size_t>(lastTextColumn - text_column + 1);
  const std::u32string_view shown = typed.size() > room ? typed.substr(typed.size() - room) : typed;
  const auto put = [&screen](int column, std::uint8_t character, std::uint8_t attribute) {
    const auto offset = static_cast<std::uint16_t>(cell_offset(find_row, column));
    screen.write_screen_byte(offset, character);
    screen.write_screen_byte(offset + 1, attribute);
  };
  for (int column = 1; column <= screen_columns; ++column) put(column, ' ', status_cells::blank);
  for (std::size_t i = 0; i < texts::find_label.size(); ++i) {
    put(1 + static_cast<int>(i), static_cast<std::uint8_t>(texts::find_label[i]),
        status_cells::keys);
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    put(text_column + static_cast<int>(i), shown_byte(shown[i]), status_cells::text);
  }
  const int nameColumn = text_column + static_cast<int>(shown.size()) + found_name_gap;
  const int nameRoom = found_name_end - nameColumn + 1;
  if (found && !foundName.empty() && nameRoom >= found_name_least) {
    const auto cells = static_cast<std::size_t>(nameRoom);
    const std::string name =
        byAuthorText ? fitted_cells(foundName, cells) : fitted_name(foundName, cells);
    for (std::size_t i = 0; i < name.size(); ++i) {
      put(nameColumn + static_cast<int>(i), static_cast<std::uint8_t>(name[i]),
          found_name_attribute);
    }
  }
  if (!found) {
    for (std::size_t i = 0; i < texts::no_map_matches.size(); ++i) {
      put(note_column + static_cast<int>(i), static_cast<std::uint8_t>(texts::no_map_matches[i]),
          status_cells::keys);
    }
  }
  screen.move_cursor(find_row, text_column + static_cast<int>(shown.size()));
  screen.show_cursor();
}

}  // namespace mapbrowser

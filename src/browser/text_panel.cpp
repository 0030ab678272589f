#include "browser/text_panel.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "browser/map_details.h"
#include "browser/status_cells.h"
#include "console/pc_colors.h"
#include "console/screen_memory.h"

namespace mapbrowser {
namespace {

// The help panel's blue on light grey; row 24 in the status rows' colours: the keys in the
// help hint's light red, the field right of them as the details row paints its own.
constexpr auto panel_attribute =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::blue, pc_color::light_grey));

// In the help hint's place, as long as it.
constexpr std::string_view keys_hint = "  [T/ESC/ENTER] close";
static_assert(keys_hint.size() == 21);
constexpr std::string_view no_text_note = "No text file for this map";

// Row 24's field right of the keys: its text in the field's colour from the first character to
// the last, the blanks around it as the page's header left them.
void put_field(TextScreen& screen, std::string_view line, int firstColumn = details_first_column) {
  const auto width = static_cast<std::size_t>(screen_columns - firstColumn + 1);
  std::string field(line.substr(0, width));
  field.resize(width, ' ');
  const std::size_t first = field.find_first_not_of(' ');
  const std::size_t last = field.find_last_not_of(' ');
  status_cells::put(screen, 24, firstColumn - 1, " ", status_cells::blank);
  for (std::size_t i = 0; i < field.size(); ++i) {
    const bool inText = first != std::string::npos && i >= first && i <= last;
    status_cells::put(screen, 24, firstColumn + static_cast<int>(i),
                      std::string_view(field).substr(i, 1),
                      inText ? status_cells::text : status_cells::blank);
  }
}

// "rows 1-21 of 340": where the panel stands in the text.
std::string rows_shown(std::size_t top, std::size_t count) {
  if (count == 0) return "empty";
  const std::size_t last = std::min(count, top + TextPanel::rows);
  return "rows " + std::to_string(top + 1) + "-" + std::to_string(last) + " of " +
         std::to_string(count);
}

}  // namespace

void TextPanel::open(std::string_view cells, std::string_view fileName) {
  text_ = TextRows(cells);
  fileName_ = fileName;
  top_ = 0;
  open_ = true;
}

void TextPanel::close() {
  open_ = false;
  // The text's room goes with the panel.
  text_ = TextRows();
  fileName_.clear();
}

void TextPanel::scroll(int step) {
  const std::size_t last = text_.size() > rows ? text_.size() - rows : 0;
  if (step < 0) {
    const auto back = static_cast<std::size_t>(-static_cast<long long>(step));
    top_ = back > top_ ? 0 : top_ - back;
  } else {
    top_ = std::min(last, top_ + static_cast<std::size_t>(step));
  }
}

void TextPanel::draw(TextScreen& screen) const {
  const std::string blanks(TextRows::width, ' ');
  for (int row = 0; row < rows; ++row) {
    const std::size_t index = top_ + static_cast<std::size_t>(row);
    const std::string_view cells = index < text_.size() ? text_.row(index) : std::string_view();
    status_cells::put(screen, first_row + row, 1, cells, panel_attribute);
    status_cells::put(screen, first_row + row, 1 + static_cast<int>(cells.size()),
                      std::string_view(blanks).substr(cells.size()), panel_attribute);
  }
  status_cells::put(screen, 24, 1, keys_hint, status_cells::keys);
  constexpr std::size_t margin = 1;
  constexpr std::size_t gap = 2;
  const std::string where = rows_shown(top_, text_.size());
  std::string line(details_width, ' ');
  const std::size_t whereStart = details_width - margin - where.size();
  line.replace(whereStart, where.size(), where);
  const std::string name = fitted_name(fileName_, whereStart - gap - margin);
  line.replace(margin, name.size(), name);
  put_field(screen, line);
}

void TextPanel::draw_no_text_note(TextScreen& screen, int firstColumn) {
  put_field(screen, " " + std::string(no_text_note), firstColumn);
}

}  // namespace mapbrowser

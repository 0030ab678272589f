#include "browser/details_row.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "browser/map_details.h"
#include "browser/status_cells.h"
#include "console/pc_colors.h"
#include "console/screen_memory.h"

namespace mapbrowser {

void DetailsRow::read(std::string_view slotText, std::string_view folderName, std::uint32_t length,
                      const ReadBytesAt& readAt) {
  realName_ = name_worth_showing(slotText, folderName);
  counts_ = read_map_counts(length, readAt);
}

void DetailsRow::draw(TextScreen& screen, bool onAName, int firstColumn) const {
  if (!onAName) {
    clear(screen);
    return;
  }
  const auto width = static_cast<std::size_t>(screen_columns - firstColumn + 1);
  // The plays come first among the contents, so that the counts give way first, and then the
  // date of the last play, as beside a real name.
  const auto titled = [&](std::string_view played) {
    const std::string contents = played.empty()
                                     ? contents_text(counts_)
                                     : std::string(played) + "  " + contents_text(counts_);
    return titled_details_line(author_.title, author_.author, contents, width);
  };
  std::string line;
  if (author_.title.empty()) {
    line = details_line(realName_, counts_, width, played_);
  } else {
    line = titled(played_);
    if (!played_.empty() && line.find(played_) == std::string::npos) {
      line = titled(std::string_view(played_).substr(0, played_.find(',')));
    }
  }
  // From the first character to the last, blanks between included, the text has one colour,
  // so that a move redraws only the characters that changed; the blanks around it stay as the
  // page's header left them.
  const std::size_t first = line.find_first_not_of(' ');
  const std::size_t last = line.find_last_not_of(' ');
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto offset =
        static_cast<std::uint16_t>(cell_offset(24, firstColumn + static_cast<int>(i)));
    screen.write_screen_byte(offset, static_cast<std::uint8_t>(line[i]));
    screen.write_screen_byte(offset + 1,
                             i >= first && i <= last ? status_cells::text : status_cells::blank);
  }
}

void DetailsRow::clear(TextScreen& screen) const {
  for (int column = details_first_column; column <= screen_columns; ++column) {
    const auto offset = static_cast<std::uint16_t>(cell_offset(24, column));
    screen.write_screen_byte(offset, ' ');
    screen.write_screen_byte(offset + 1, status_cells::blank);
  }
}

}  // namespace mapbrowser

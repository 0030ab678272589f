#include "browser/details_row.h"

#include <cstdint>

#include "browser/map_details.h"
#include "console/pc_colors.h"
#include "console/screen_memory.h"

namespace mapbrowser {
namespace {

// Black on blue, as the page's header paints; light grey on blue, as the size field.
constexpr auto status_blank =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::black, pc_color::blue));
constexpr auto details_attribute =
    static_cast<std::uint8_t>(pc_color::attribute(pc_color::light_grey, pc_color::blue));

}  // namespace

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
  // The plays come first among the contents, so that the counts give way first.
  const std::string contents =
      played_.empty() ? contents_text(counts_) : played_ + "  " + contents_text(counts_);
  const std::string line =
      author_.title.empty() ? details_line(realName_, counts_, width, played_)
                            : titled_details_line(author_.title, author_.author, contents, width);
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
                             i >= first && i <= last ? details_attribute : status_blank);
  }
}

void DetailsRow::clear(TextScreen& screen) const {
  for (int column = details_first_column; column <= screen_columns; ++column) {
    const auto offset = static_cast<std::uint16_t>(cell_offset(24, column));
    screen.write_screen_byte(offset, ' ');
    screen.write_screen_byte(offset + 1, status_blank);
  }
}

}  // namespace mapbrowser

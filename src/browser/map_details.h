// What row 24 tells of the highlighted map, right of the help hint: the name the folder holds
// it under, when the slot shows another, and what the map holds, right-aligned.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "browser/map_header.h"

namespace mapbrowser {

// The cells of row 24 that the details take: everything right of the help hint.
inline constexpr int details_first_column = 23;
inline constexpr int details_width = 80 - details_first_column + 1;

inline constexpr std::string_view not_a_map = "not a map of version 7 or 8";

// The real name when it is not what the slot shows (trailing blanks of the slot aside): an
// alias or a name in other case; empty for a map that is its own 8.3 name.
std::string name_worth_showing(std::string_view slotText, std::string_view realName);

// The name in the screen's bytes, one a cell: printable ASCII stays, a UTF-8 character whose
// glyph code page 437 has becomes that byte (é is 130, ♥ is 3), and each other character (one
// the PC set lacks, a control byte, a stray byte) becomes one "?".
std::string showable_name(std::string_view name);

// The name as showable_name shows it, in at most `room` cells: cut with "..." when longer.
std::string fitted_name(std::string_view name, std::size_t room);
// Screen cells in at most `room` cells, cut with "..." as a name is.
std::string fitted_cells(std::string cells, std::size_t room);

// "214 sectors  1,380 walls  402 sprites", or the note for a file that is no such map.
std::string contents_text(const std::optional<MapCounts>& counts);

// The `width` cells: the name from the second one (empty: none), cut with "..." so that two
// blanks stay before the contents, which end one cell before the last. The plays of a map
// played before come before the contents; where the name and both do not fit, the counts give
// way, then the name is cut.
std::string details_line(std::string_view name, const std::optional<MapCounts>& counts,
                         std::size_t width = details_width, std::string_view played = {});

// The `width` cells of a map whose text names its title: the title (cells of the screen,
// cut with "..." where the field ends) in place of the name, " by " and the author after it when
// the whole of them fits, then of the contents' parts (the pieces of `contents` between two
// blanks) as many from the first as fit, ending where the contents end on every row.
std::string titled_details_line(std::string_view title, std::string_view author,
                                std::string_view contents, std::size_t width = details_width);

}  // namespace mapbrowser

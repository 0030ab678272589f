// The attributes that the highlight gives a slot of the page grid.
#pragma once

#include "console/numbers.h"
#include "console/pc_colors.h"

namespace mapbrowser::page {

// The highlight on a slot that holds a name, on one that is empty, and no highlight.
inline constexpr Single on_a_name = pc_color::attribute(pc_color::white, pc_color::red);
inline constexpr Single on_an_empty_slot = pc_color::attribute(pc_color::black, pc_color::magenta);
inline constexpr int plain = pc_color::attribute(pc_color::light_grey, pc_color::black);

}  // namespace mapbrowser::page

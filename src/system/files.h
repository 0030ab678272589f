// Reading files through numbered channels 1 to 255: open by a DOS-style name, read field by
// field with a test for the end of the data, take the length, close. Every failure ends the run
// through report_error with its error number.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/text_value.h"

namespace mapbrowser {

void open_input(std::string_view name, int channel);
// -1 when no data is left, else 0.
std::int16_t at_end(int channel);
// The next field: an intermediate value.
TextValue read_field(int channel);
std::int32_t file_length(int channel);
// A channel that is not open is ignored.
void close_channel(int channel);
void close_all_channels();

}  // namespace mapbrowser

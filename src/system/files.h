// Reading files through the numbered channels 1 to 255 of a run: open by a DOS-style name, read
// field by field with a test for the end of the data, take the length, close. Every failure ends
// the run through report_error with its error number.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/text_value.h"
#include "system/folder_view.h"

namespace mapbrowser {

class Run;

void open_input(Run& run, std::string_view name, int channel);
// -1 when no data is left, else 0.
std::int16_t at_end(Run& run, int channel);
// The next field: an intermediate value.
TextValue read_field(Run& run, int channel);
std::int32_t file_length(Run& run, int channel);
// Up to bytes.size() bytes from `offset`, apart from what read_field has read or will read;
// how many came, in one read: fewer at the end of the file, none when the read is refused.
// What is read this way is only shown, so a refusal shows as missing bytes rather than
// stopping the run.
std::size_t read_bytes_at(Run& run, int channel, std::int64_t offset, std::span<char> bytes);
// The name the folder holds the channel's file under (behind its 8.3 name or alias).
std::string real_file_name(Run& run, int channel);
// The folder's files of this extension under their 8.3 names and their real names, as listed
// (FolderView::for_each_listed_name); nothing without a folder.
void for_each_listed_name(Run& run, std::string_view extension, const FolderView::ListedName& take);
// Their sizes and modification times (FolderView::for_each_listed_file); nothing without a
// folder.
void for_each_listed_file(Run& run, std::string_view extension, const FolderView::ListedFile& take);
// A channel that is not open is ignored.
void close_channel(Run& run, int channel);
void close_all_channels(Run& run);

}  // namespace mapbrowser

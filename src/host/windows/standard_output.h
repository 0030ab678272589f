// The process's standard output on Windows, written whole: the error report and the messages
// at start go there, as bytes, with no text-mode translation.
#pragma once

#include <string_view>

namespace mapbrowser::windows {

// What cannot be written (a pipe without a reader, a console gone) is dropped: the run goes on
// regardless.
void write_standard_output(std::string_view bytes);

}  // namespace mapbrowser::windows

// The process's standard output, written whole: the error report and the messages at start go
// there.
#pragma once

#include <string_view>

namespace mapbrowser {

// Writes every byte, however many writes it takes; a stop or a continue is no error. Returns
// false when the output is gone (a pipe without a reader, a closed terminal) or refused.
bool write_whole(int fd, std::string_view bytes);

// write_whole to standard output; what cannot be written is dropped, as the run goes on
// regardless.
void write_standard_output(std::string_view bytes);

}  // namespace mapbrowser

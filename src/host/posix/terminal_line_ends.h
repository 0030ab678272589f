// Line ends on a terminal that adds its own carriage returns: where the terminal turns each line
// feed into CR LF (its output processing, as a cooked terminal has it), a CR LF written to it
// would reach the screen as CR CR LF. What is meant, one CR LF, goes out as the line feed alone.
#pragma once

#include <string>
#include <string_view>

namespace mapbrowser {

// True when `fd` is a terminal that turns every line feed into CR LF itself.
bool terminal_adds_carriage_returns(int fd);

// The text with the CR of every CR LF taken out; other carriage returns stay.
std::string line_feeds_alone(std::string_view text);

// The bytes as `fd` is to get them: each CR LF as the line feed alone where it adds its own
// carriage returns (that text kept in `storage`), else the bytes as they are.
std::string_view bytes_for_stream(int fd, std::string_view bytes, std::string& storage);

}  // namespace mapbrowser

// The keys a script types, written as text with named keys in angle brackets: "p", "<F1>",
// "<Down><Down>", "<Esc>". Each named key becomes the bytes an xterm sends for it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mapbrowser::tools {

// The keys one by one, each as the bytes to send. Throws std::invalid_argument for an
// unknown name or an unclosed "<"; "<lt>" types a "<" itself.
std::vector<std::string> parse_keys(std::string_view script);

// The names parse_keys knows, for the usage text.
std::string key_names();

}  // namespace mapbrowser::tools

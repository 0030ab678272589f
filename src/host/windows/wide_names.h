// Names between the program's UTF-8 and the wide (UTF-16) strings of the Win32 API. Windows
// file names are any sequence of 16-bit units, unpaired surrogates included, so the narrow form
// encodes those as three-byte sequences too: every wide name comes back from its narrow form
// unchanged, and a valid name gives the same UTF-8 bytes that it has on Linux.
#pragma once

#include <string>
#include <string_view>

namespace mapbrowser {

std::string narrow(std::wstring_view wide);
// Bytes that are not UTF-8 (nor an encoded lone surrogate) become U+FFFD each.
std::wstring widen(std::string_view narrow);

}  // namespace mapbrowser

// The one command-line string that CreateProcessW hands a program, built from its arguments so
// that the program's start-up code (CommandLineToArgvW, or the C runtime that parses alike)
// splits it back into exactly those arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mapbrowser {

// One argument after the program's name: as it is when nothing in it needs quoting, else in
// double quotes with its quotes and the backslashes before them escaped.
std::wstring quote_argument(std::wstring_view argument);

// The program's name comes first and is read by other rules (up to the next quote, no escapes),
// so it is always quoted; a Windows path cannot hold a double quote.
std::wstring command_line(std::wstring_view program, const std::vector<std::wstring>& arguments);

}  // namespace mapbrowser

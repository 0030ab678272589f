// The rules that CommandLineToArgvW reverses: inside quotes, 2n backslashes before a quote
// stand for n and the quote ends the quoted part; 2n + 1 stand for n and a literal quote;
// backslashes anywhere else are taken as they are.
#include "host/windows/command_line_quoting.h"

namespace mapbrowser {
namespace {

// Space, tab, line feed and vertical tab separate arguments; an empty argument must be
// written as "" or it vanishes.
bool needs_quotes(std::wstring_view argument) {
  return argument.empty() || argument.find_first_of(L" \t\n\v\"") != std::wstring_view::npos;
}

}  // namespace

std::wstring quote_argument(std::wstring_view argument) {
  if (!needs_quotes(argument)) return std::wstring(argument);
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote gets one of its own.
    if (c == L'"') backslashes = 2 * backslashes + 1;
    quoted.append(backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // Those before the closing quote are doubled too, so that they do not escape it.
  quoted.append(2 * backslashes, L'\\');
  quoted += L'"';
  return quoted;
}

std::wstring command_line(std::wstring_view program, const std::vector<std::wstring>& arguments) {
  std::wstring line = L"\"";
  line += program;
  line += L'"';
  for (const std::wstring& argument : arguments) {
    line += L' ';
    line += quote_argument(argument);
  }
  return line;
}

}  // namespace mapbrowser

// Taking command lines apart: redirections first, then the command word and its arguments.
#include "shell/command_line.h"

#include "console/ascii_case.h"

namespace mapbrowser {
namespace {

// Cuts text into pipeline parts, redirections, a command word and arguments, keeping no state
// between calls. take_redirections and take_word shorten the caller's text as they go; the others
// leave it alone. Results that are views point into the caller's characters and last only as long
// as those do.
constexpr bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// The dot is not among these, so command_word returns "ECHO.HI" whole.
constexpr std::string_view word_ends = " \t/,;=+";

}  // namespace

std::string_view skip_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view skip_blanks_at_end(std::string_view text) {
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view take_word(std::string_view& text) {
  text = skip_blanks(text);
  std::size_t end = 0;
  while (end < text.size() && !is_blank(text[end])) ++end;
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

std::vector<std::string> split_pipeline(std::string_view line) {
  std::vector<std::string> parts;
  for (;;) {
    const std::size_t bar = line.find('|');
    // Without a further bar, bar is npos and substr takes all that remains: "A|" gives "A" and an
    // empty part.
    parts.emplace_back(line.substr(0, bar));
    if (bar == std::string_view::npos) return parts;
    line.remove_prefix(bar + 1);
  }
}

// Copies what is not a redirection into kept: "DIR >>LOG /B" leaves "DIR  /B", with both blanks,
// and appends to LOG.
Redirections take_redirections(std::string& line) {
  Redirections redirections;
  std::string kept;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c != '>' && c != '<') {
      kept += c;
      ++i;
      continue;
    }
    const bool append = c == '>' && i + 1 < line.size() && line[i + 1] == '>';
    i += append ? 2 : 1;
    while (i < line.size() && is_blank(line[i])) ++i;
    std::string name;
    while (i < line.size() && !is_blank(line[i]) && line[i] != '>' && line[i] != '<') {
      name += line[i++];
    }
    if (c == '<') {
      redirections.input = std::move(name);
    } else {
      redirections.output = std::move(name);
      // Set along with the name, so in ">>A >B" the later ">" clears it again.
      redirections.append = append;
    }
  }
  line = std::move(kept);
  return redirections;
}

std::string_view command_word(std::string_view line) {
  line = skip_blanks(line);
  std::size_t end = 0;
  while (end < line.size() && word_ends.find(line[end]) == std::string_view::npos) ++end;
  return line.substr(0, end);
}

CommandWords split_command(std::string_view line) {
  // command_word skips leading blanks itself; without the same skip here, its length would cut
  // this line too early.
  line = skip_blanks(line);
  const std::size_t end = command_word(line).size();
  CommandWords words{std::string(line.substr(0, end)), std::string(line.substr(end))};
  // "ECHO." prints a blank line: the dot is not part of the command word.
  if (words.word.size() > 4 && words.word[4] == '.') {
    if (upper_ascii(words.word.substr(0, 4)) == "ECHO") {
      // Must come before the resize, which drops these characters: "ECHO.HI YOU" becomes "ECHO"
      // and ".HI YOU".
      words.rest = words.word.substr(4) + words.rest;
      words.word.resize(4);
    }
  }
  return words;
}

std::vector<std::string> split_arguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_blank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    // Blanks at the end leave start at the end of the text, which must not add an empty argument.
    if (i > start) arguments.emplace_back(text.substr(start, i - start));
  }
  return arguments;
}

}  // namespace mapbrowser

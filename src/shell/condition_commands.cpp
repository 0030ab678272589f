// The built-ins that run another command under a condition or for each of a set: IF and FOR.
#include <cstdlib>

#include "host/common/dos_names.h"
#include "shell/shell.h"
#include "shell/shell_messages.h"
#include "shell/wildcard.h"

namespace mapbrowser {
namespace {

constexpr bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Takes `keyword` (in any case) off the front of the text when a blank, `follow` or the end
// comes after it.
bool take_keyword(std::string_view& text, std::string_view keyword, char follow = ' ') {
  text = skip_blanks(text);
  if (text.size() < keyword.size() || !equal_ignoring_case(text.substr(0, keyword.size()), keyword))
    return false;
  const std::string_view after = text.substr(keyword.size());
  if (!after.empty() && !is_blank(after.front()) && after.front() != follow) return false;
  text = after;
  return true;
}

// The members of a FOR set: separated by blanks, commas and semicolons.
std::vector<std::string> set_members(std::string_view set) {
  std::vector<std::string> members;
  constexpr std::string_view separators = " \t,;";
  while (!set.empty()) {
    const std::size_t start = set.find_first_not_of(separators);
    if (start == std::string_view::npos) break;
    const std::size_t end = set.find_first_of(separators, start);
    members.emplace_back(set.substr(start, end - start));
    if (end == std::string_view::npos) break;
    set.remove_prefix(end);
  }
  return members;
}

std::string replace_variable(std::string_view command, char variable, std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < command.size(); ++i) {
    if (command[i] == '%' && i + 1 < command.size() && command[i + 1] == variable) {
      out += value;
      ++i;
    } else {
      out += command[i];
    }
  }
  return out;
}

}  // namespace

bool Shell::do_if(const std::string& rest) {
  std::string_view text = rest;
  // An IF whose command is another IF goes on in this loop rather than by a call, so that a
  // line of many IFs takes time in proportion to its length and no depth of stack.
  for (;;) {
    const bool negate = take_keyword(text, "NOT");
    bool condition = false;
    if (take_keyword(text, "EXIST")) {
      const std::string_view name = take_word(text);
      if (name.empty()) {
        complain(message::syntax_error);
        return false;
      }
      condition = exists(name);
    } else if (take_keyword(text, "ERRORLEVEL")) {
      const std::string number(take_word(text));
      char* end = nullptr;
      const long level = std::strtol(number.c_str(), &end, 10);
      if (number.empty() || *end != '\0') {
        complain(message::syntax_error);
        return false;
      }
      condition = errorLevel_ >= level;
    } else {
      // string1==string2, with blanks allowed on either side of "=="; a side left empty (an
      // unset %1) is a syntax error, not a false condition.
      text = skip_blanks(text);
      std::size_t end = 0;
      while (end < text.size() && !is_blank(text[end]) && text.compare(end, 2, "==") != 0) ++end;
      const std::string_view left = text.substr(0, end);
      text = skip_blanks(text.substr(end));
      if (left.empty() || !text.starts_with("==")) {
        complain(message::syntax_error);
        return false;
      }
      text.remove_prefix(2);
      const std::string_view right = take_word(text);
      if (right.empty()) {
        complain(message::syntax_error);
        return false;
      }
      condition = left == right;
    }
    if (skip_blanks(text).empty()) {
      complain(message::syntax_error);
      return false;
    }
    if (condition == negate) return true;
    const std::string_view word = command_word(text);
    if (!equal_ignoring_case(word, "IF")) return dispatch(text);
    text = skip_blanks(text).substr(word.size());
  }
}

// FOR %V IN (set) DO command: the command once for each member of the set, %V replaced by it.
// A member with wildcards stands for the matching files' names, in the order of the listing.
bool Shell::do_for(const std::string& rest) {
  std::string_view text = skip_blanks(rest);
  if (text.size() < 2 || text[0] != '%' || (text.size() > 2 && !is_blank(text[2]))) {
    complain(message::syntax_error);
    return false;
  }
  const char variable = text[1];
  text.remove_prefix(2);
  std::string_view set;
  if (take_keyword(text, "IN", '(')) {
    text = skip_blanks(text);
    const std::size_t close = text.find(')');
    if (!text.empty() && text.front() == '(' && close != std::string_view::npos) {
      set = text.substr(1, close - 1);
      text.remove_prefix(close + 1);
    } else {
      text = {};
    }
  } else {
    text = {};
  }
  const bool hasDo = take_keyword(text, "DO");
  const std::string_view command = skip_blanks(text);
  if (!hasDo || command.empty()) {
    complain(message::syntax_error);
    return false;
  }
  if (equal_ignoring_case(split_command(command).word, "FOR")) {
    complain(message::for_nested);
    return false;
  }

  std::vector<std::string> values;
  for (const std::string& member : set_members(set)) {
    const std::size_t cut = member.find_last_of("\\:");
    const std::size_t nameStart = cut == std::string::npos ? 0 : cut + 1;
    if (!has_wildcards(std::string_view(member).substr(nameStart))) {
      values.push_back(member);
      continue;
    }
    const Pattern pattern = resolve_pattern(member);
    if (pattern.error != 0) continue;
    for (const DosEntry& entry : matching_entries(pattern)) {
      if (!entry.isDirectory) values.push_back(member.substr(0, nameStart) + entry.shortName);
    }
  }
  bool worked = true;
  for (const std::string& value : values) {
    const std::string line = replace_variable(command, variable, value);
    if (echoOn_) echo_command(line);
    worked = dispatch(line);
    if (exitRequested_) break;
  }
  return worked;
}

}  // namespace mapbrowser

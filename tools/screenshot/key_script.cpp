/*
 * Turns a typed script into the byte strings to send to a terminal, one per key. A single table of
 * names and xterm sequences serves both the parser and the list of names for the usage text, so a
 * key added there is understood and listed at once.
 */
#include "screenshot/key_script.h"

#include <array>
#include <utility>

namespace mapbrowser::tools {
namespace {

// The normal-mode sequences of xterm, which the browser's terminal layer reads.
constexpr std::array<std::pair<std::string_view, std::string_view>, 27> named_keys{{
    {"Esc", "\x1b"},     {"Enter", "\r"},     {"Tab", "\t"},       {"Backspace", "\x7f"},
    {"Up", "\x1b[A"},    {"Down", "\x1b[B"},  {"Right", "\x1b[C"}, {"Left", "\x1b[D"},
    {"Home", "\x1b[H"},  {"End", "\x1b[F"},   {"PgUp", "\x1b[5~"}, {"PgDn", "\x1b[6~"},
    {"Ins", "\x1b[2~"},  {"Del", "\x1b[3~"},  {"F1", "\x1bOP"},    {"F2", "\x1bOQ"},
    {"F3", "\x1bOR"},    {"F4", "\x1bOS"},    {"F5", "\x1b[15~"},  {"F6", "\x1b[17~"},
    {"F7", "\x1b[18~"},  {"F8", "\x1b[19~"},  {"F9", "\x1b[20~"},  {"F10", "\x1b[21~"},
    {"F11", "\x1b[23~"}, {"F12", "\x1b[24~"}, {"lt", "<"},
}};

}  // namespace

std::vector<std::string> parse_keys(std::string_view script) {
  std::vector<std::string> keys;
  while (!script.empty()) {
    if (script.front() != '<') {
      // One string holding one byte. A ">" outside a name is taken as itself.
      keys.emplace_back(1, script.front());
      script.remove_prefix(1);
      continue;
    }
    const std::size_t close = script.find('>');
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed < in keys");
    // For "<F1>x", close is 3, the name is the 2 characters "F1", and removing close + 1 = 4
    // characters leaves "x".
    const std::string_view name = script.substr(1, close - 1);
    bool known = false;
    for (const auto& [keyName, bytes] : named_keys) {
      if (keyName == name) {
        keys.emplace_back(bytes);
        known = true;
        break;
      }
    }
    // "<>" ends here too, since no table entry has an empty name.
    if (!known) throw std::invalid_argument("unknown key <" + std::string(name) + ">");
    script.remove_prefix(close + 1);
  }
  return keys;
}

std::string key_names() {
  std::string names;
  for (const auto& [name, bytes] : named_keys) {
    if (!names.empty()) names += ' ';
    names += '<';
    names += name;
    names += '>';
  }
  return names;
}

}  // namespace mapbrowser::tools

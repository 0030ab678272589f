#include "browser/key_table.h"

#include "console/ascii_case.h"

namespace mapbrowser {
namespace {

// The key read as the tables match it: code is -1 for a keyString that is neither an extended
// key nor one byte.
struct KeyPress {
  bool extended = false;
  int code = -1;
};

bool key_matches(const KeyEffect& candidate, const KeyPress& press, bool onAName) {
  if (press.extended != (candidate.kind == KeyKind::extended_key)) return false;
  switch (candidate.kind) {
    case KeyKind::extended_key:
    case KeyKind::byte_key:
      return press.code == candidate.code;
    case KeyKind::letter:
    case KeyKind::letter_on_a_name:
      break;
  }
  return press.code >= 0 && ascii_lower(static_cast<char>(press.code)) == candidate.code &&
         (candidate.kind == KeyKind::letter || onAName);
}

}  // namespace

const KeyEffect* find_key(std::string_view key,
                          std::initializer_list<std::span<const KeyEffect>> tables, bool onAName) {
  // The key read, taken apart once: an extended key by its scan code, any other by its one
  // byte.
  KeyPress press;
  if (key.size() == 2 && key[0] == '\0') {
    press = {true, static_cast<unsigned char>(key[1])};
  } else if (key.size() == 1) {
    press = {false, static_cast<unsigned char>(key[0])};
  }
  for (const std::span<const KeyEffect> keys : tables) {
    for (const KeyEffect& candidate : keys) {
      if (key_matches(candidate, press, onAName)) return &candidate;
    }
  }
  return nullptr;
}

}  // namespace mapbrowser

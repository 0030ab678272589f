// UTF-16 to UTF-8 and back, by hand: the system's converters replace lone surrogates, and a
// file whose name holds one could then be listed but never opened.
#include "host/windows/wide_names.h"

namespace mapbrowser {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_high_surrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

void append_utf8(std::string& out, char32_t code) {
  const auto byte = [&out](char32_t value) { out += static_cast<char>(value); };
  if (code < 0x80) {
    byte(code);
  } else if (code < 0x800) {
    byte(0xC0 | (code >> 6));
    byte(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    byte(0xE0 | (code >> 12));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  } else {
    byte(0xF0 | (code >> 18));
    byte(0x80 | ((code >> 12) & 0x3F));
    byte(0x80 | ((code >> 6) & 0x3F));
    byte(0x80 | (code & 0x3F));
  }
}

void append_utf16(std::wstring& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<wchar_t>(code);
    return;
  }
  code -= 0x10000;
  out += static_cast<wchar_t>(0xD800 + (code >> 10));
  out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
}

// The code point that starts at `text[at]`, and how many bytes it takes; a byte that starts
// no well-formed sequence is U+FFFD on its own. Encoded surrogates are taken as they are.
char32_t decode_utf8(std::string_view text, std::size_t at, std::size_t& length) {
  const auto unit = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = unit(at);
  length = 1;
  if (lead < 0x80) return lead;
  // The continuation bytes a lead byte announces, its own bits, and the least code point
  // that needs that many (anything shorter is an overlong form).
  struct Form {
    std::size_t count;
    char32_t bits;
    char32_t least;
  };
  Form form{};
  if (lead >= 0xC2 && lead <= 0xDF) {
    form = {1, lead & 0x1Fu, 0x80};
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    form = {2, lead & 0x0Fu, 0x800};
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    form = {3, lead & 0x07u, 0x10000};
  } else {
    return replacement;
  }
  const std::size_t count = form.count;
  char32_t code = form.bits;
  for (std::size_t i = 1; i <= count; ++i) {
    if (at + i >= text.size() || (unit(at + i) & 0xC0) != 0x80) return replacement;
    code = (code << 6) | (unit(at + i) & 0x3F);
  }
  if (code < form.least || code > 0x10FFFF) return replacement;
  length = count + 1;
  return code;
}

}  // namespace

std::string narrow(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t code = static_cast<char16_t>(wide[i]);
    if (is_high_surrogate(code) && i + 1 < wide.size() &&
        is_low_surrogate(static_cast<char16_t>(wide[i + 1]))) {
      code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char16_t>(wide[i + 1]) - 0xDC00);
      ++i;
    }
    append_utf8(out, code);
  }
  return out;
}

std::wstring widen(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 0;
    append_utf16(out, decode_utf8(text, i, length));
    i += length;
  }
  return out;
}

}  // namespace mapbrowser

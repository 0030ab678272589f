#include "console/cp437.h"

#include <algorithm>
#include <array>

namespace mapbrowser::cp437 {
namespace {

// The PC glyphs: the control bytes show as symbols, 127 as a house; 0 shows as a blank.
constexpr std::array<char16_t, 256> glyphs = [] {
  std::array<char16_t, 256> table{};
  constexpr char16_t low[32] = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  // The number after each row is the byte of the row's first glyph; the index here is that byte
  // less 128.
  constexpr char16_t high[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
      0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
      0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
      0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
      0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
      0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
      0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
      0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
      0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
  };
  for (int i = 0; i < 32; ++i) table[i] = low[i];
  for (int i = 32; i < 127; ++i) table[i] = static_cast<char16_t>(i);
  table[127] = 0x2302;
  for (int i = 0; i < 128; ++i) table[128 + i] = high[i];
  return table;
}();

// The ASCII stand-ins, in the same order as the glyphs: 0 to 31 and 127, then 128 to 255.
constexpr std::string_view low_stand_ins = " oo****.#o#mfdd*><|!PS_|^v><L-^v";
constexpr char house_stand_in = '^';
constexpr std::string_view high_stand_ins =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_||\""
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(low_stand_ins.size() == 32 && high_stand_ins.size() == 128);

constexpr std::array<char, 256> ascii_stand_ins = [] {
  std::array<char, 256> table{};
  for (int i = 0; i < 32; ++i) table[i] = low_stand_ins[i];
  for (int i = 32; i < 127; ++i) table[i] = static_cast<char>(i);
  table[127] = house_stand_in;
  for (int i = 0; i < 128; ++i) table[128 + i] = high_stand_ins[i];
  return table;
}();

// Every glyph is in the Basic Multilingual Plane, so three bytes hold its UTF-8 form.
struct Utf8Glyph {
  // No zero byte ends these; length alone says how many count, so readers must take both.
  char bytes[3];
  std::uint8_t length;
};

constexpr std::array<Utf8Glyph, 256> utf8_glyphs = [] {
  std::array<Utf8Glyph, 256> table{};
  for (int i = 0; i < 256; ++i) {
    const char16_t c = glyphs[i];
    Utf8Glyph& g = table[i];
    if (c < 0x80) {
      g.bytes[0] = static_cast<char>(c);
      g.length = 1;
    } else if (c < 0x800) {
      g.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
      g.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
      g.length = 2;
    } else {
      // Byte 219, the full block U+2588, becomes E2 96 88: the top 4 bits, the middle 6, then the
      // low 6.
      g.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
      g.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      g.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
      g.length = 3;
    }
  }
  return table;
}();

// The reverse table, sorted by code point, for typed characters beyond ASCII. Byte 0 is left
// out: its blank is the space's glyph.
struct Reverse {
  char16_t codePoint;
  std::uint8_t code;
};

// The 160 entries are 31 for bytes 1 to 31, one for 127 and 128 for the upper half, so the table
// is exactly full.
constexpr std::array<Reverse, 160> reverse_table = [] {
  std::array<Reverse, 160> table{};
  std::size_t n = 0;
  for (int i = 1; i < 32; ++i) table[n++] = {glyphs[i], static_cast<std::uint8_t>(i)};
  table[n++] = {glyphs[127], 127};
  for (int i = 128; i < 256; ++i) table[n++] = {glyphs[i], static_cast<std::uint8_t>(i)};
  // from_unicode searches by halving, which finds entries only in ascending order of code point.
  std::sort(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(n),
            [](const Reverse& a, const Reverse& b) { return a.codePoint < b.codePoint; });
  return table;
}();

}  // namespace

char32_t to_unicode(std::uint8_t code) {
  return glyphs[code];
}

std::string_view to_utf8(std::uint8_t code) {
  const Utf8Glyph& g = utf8_glyphs[code];
  return {g.bytes, g.length};
}

char ascii_stand_in(std::uint8_t code) {
  return ascii_stand_ins[code];
}

void append_utf8(std::string& out, char32_t c) {
  // Replaced before the length is chosen, so the substitute takes the three-byte branch and comes
  // out as EF BF BD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::optional<std::uint8_t> from_unicode(char32_t codePoint) {
  // Control codes stay themselves: 13 gives byte 13, and so does its glyph U+266A, by way of the
  // table.
  if (codePoint < 0x80) return static_cast<std::uint8_t>(codePoint);
  const auto found = std::lower_bound(
      reverse_table.begin(), reverse_table.end(), codePoint,
      [](const Reverse& entry, char32_t c) { return static_cast<char32_t>(entry.codePoint) < c; });
  // The search stops at the first entry not below the code point, which may be a different one:
  // U+20AC, which the set lacks, lands on U+2190 and would come back as byte 27 without this
  // comparison.
  if (found == reverse_table.end() || found->codePoint != codePoint) return std::nullopt;
  return found->code;
}

// 80 to BF only continue a character, C0 and C1 could only start an overlong form, and F5 and up
// would pass U+10FFFF; these all get length 0.
Utf8Start utf8_start(unsigned char lead) {
  if (lead < 0x80) return {1, lead};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, static_cast<char32_t>(lead & 0x1F)};
  if (lead >= 0xE0 && lead <= 0xEF) return {3, static_cast<char32_t>(lead & 0x0F)};
  if (lead >= 0xF0 && lead <= 0xF4) return {4, static_cast<char32_t>(lead & 0x07)};
  return {};
}

Utf8Character read_utf8(std::string_view text) {
  if (text.empty()) return {};
  const Utf8Start start = utf8_start(static_cast<unsigned char>(text[0]));
  // A sequence cut off by the end of the text counts as none, which also keeps the loop below
  // inside the text.
  if (start.length == 0 || start.length > text.size()) return {};
  char32_t codePoint = start.bits;
  for (std::size_t k = 1; k < start.length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return {};
    // Each further byte adds six bits: C3 A9 starts with 3 and ends as E9.
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // A character spelt in more bytes than it needs is no valid sequence either.
  constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Indexed by length, the least code point that needs that many bytes: E0 80 80 decodes to 0,
  // below 0x800, and is refused.
  if (codePoint < shortest[start.length]) return {};
  return {start.length, codePoint};
}

void append_from_utf8(std::string& out, std::string_view text, char missing) {
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Character character = read_utf8(text.substr(i));
    if (character.length == 0) {
      out += missing;
      // Moving on by a single byte lets the next whole character be found again. A cut-off E2 82
      // thus gives two substitutes, while a whole E2 82 AC, merely absent from the set, gives one.
      ++i;
      continue;
    }
    const std::optional<std::uint8_t> code = from_unicode(character.codePoint);
    out += code ? static_cast<char>(*code) : missing;
    i += character.length;
  }
}

std::string from_utf8(std::string_view text, char missing) {
  std::string out;
  // Enough for the whole result, since each byte written uses up at least one byte of the text.
  out.reserve(text.size());
  append_from_utf8(out, text, missing);
  return out;
}

}  // namespace mapbrowser::cp437

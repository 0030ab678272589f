// The two layouts are those documented with the Linux console tools: PSF 1 has a 4-byte
// header and a table of 16-bit code points; PSF 2 a 32-byte header and a table in UTF-8. In
// both, each glyph's entry ends with a terminator, and a sequence marker starts combining
// sequences, which a single terminal cell never needs and so are skipped.
#include "screenshot/psf_font.h"

#include <zlib.h>

#include <array>
#include <stdexcept>
#include <utility>

namespace mapbrowser::tools {
namespace {

// Reads the whole file into memory, unpacked if it was gzipped. The handle is a plain C one, so it
// is closed by hand before the read error is thrown.
std::vector<std::uint8_t> read_maybe_gzipped(const std::string& path) {
  // gzread passes an uncompressed file through unchanged.
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error(path + ": cannot open");
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 65536> buffer{};
  for (;;) {
    const int got = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (got < 0) {
      gzclose(file);
      throw std::runtime_error(path + ": cannot read");
    }
    if (got == 0) break;
    data.insert(data.end(), buffer.begin(), buffer.begin() + got);
  }
  gzclose(file);
  return data;
}

// Reads four bytes, lowest first. The caller must have checked that at + 4 bytes exist. Each byte
// is widened before its shift, so a high top byte does not run into the sign bit of an int.
std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
         static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

// One UTF-8 character at `at`; its length goes to `length` (0 for a broken one).
char32_t decode_utf8(const std::vector<std::uint8_t>& d, std::size_t at, std::size_t& length) {
  const std::uint8_t lead = d[at];
  // The lead byte gives the length. 0x80 to 0xBF can only continue a character, so as a lead it
  // counts as broken, as does a character cut off by the end of the data.
  length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || at + length > d.size()) {
    length = 0;
    return 0;
  }
  if (length == 1) return lead;
  // The mask keeps the payload bits of the lead, and each further byte adds six. For E2 96 BA the
  // length is 3, the mask 0x0F, and the value grows from 0x2 to 0x96 to 0x25BA.
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) c = c << 6 | (d[at + i] & 0x3F);
  return c;
}

}  // namespace

// Checks the header, then the glyph size, then that the bitmaps fit, and only then copies them and
// reads the table. A font without a table is refused, because glyphs are looked up by character
// only.
PsfFont PsfFont::load(const std::string& path) {
  const std::vector<std::uint8_t> d = read_maybe_gzipped(path);
  PsfFont font;
  std::size_t glyphsAt = 0;
  bool hasTable = false;
  bool utf8Table = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    const std::uint8_t mode = d[2];
    font.glyphCount_ = (mode & 0x01) != 0 ? 512 : 256;
    hasTable = (mode & 0x06) != 0;
    font.width_ = 8;
    font.height_ = d[3];
    // At a width of 8 each row is one byte, so the height is also the size of a glyph.
    font.bytesPerGlyph_ = d[3];
    glyphsAt = 4;
  } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572) {
    // The start of the bitmaps is taken from the header itself, not assumed to be 32.
    glyphsAt = le32(d, 8);
    hasTable = (le32(d, 12) & 0x01) != 0;
    utf8Table = true;
    font.glyphCount_ = le32(d, 16);
    font.bytesPerGlyph_ = le32(d, 20);
    font.height_ = static_cast<int>(le32(d, 24));
    font.width_ = static_cast<int>(le32(d, 28));
  } else {
    throw std::runtime_error(path + ": not a PSF font");
  }
  // Rows are padded to whole bytes: a width of 9 needs (9 + 7) / 8 = 2.
  const std::size_t rowBytes = static_cast<std::size_t>(font.width_ + 7) / 8;
  if (font.width_ <= 0 || font.height_ <= 0 ||
      font.bytesPerGlyph_ < rowBytes * static_cast<std::size_t>(font.height_)) {
    throw std::runtime_error(path + ": bad glyph size");
  }
  // The table starts right after the last bitmap. With 256 glyphs of 16 bytes after a 4-byte
  // header, that is 4 + 4096 = 4100.
  const std::size_t tableAt = glyphsAt + font.glyphCount_ * font.bytesPerGlyph_;
  if (tableAt > d.size()) throw std::runtime_error(path + ": cut short");
  font.bitmaps_.assign(d.begin() + static_cast<std::ptrdiff_t>(glyphsAt),
                       d.begin() + static_cast<std::ptrdiff_t>(tableAt));
  if (!hasTable) throw std::runtime_error(path + ": has no Unicode table");

  // The table carries no glyph numbers. Counting terminators is what ties an entry to its bitmap.
  std::size_t glyph = 0;
  bool inSequence = false;
  std::size_t at = tableAt;
  while (glyph < font.glyphCount_ && at < d.size()) {
    char32_t character = 0;
    if (utf8Table) {
      // Neither byte can occur in UTF-8, so they are tested before decoding. The terminator also
      // ends a running sequence, so the next glyph starts with single characters again.
      if (d[at] == 0xFF || d[at] == 0xFE) {
        inSequence = d[at] == 0xFE;
        if (d[at] == 0xFF) ++glyph;
        ++at;
        continue;
      }
      std::size_t length = 0;
      character = decode_utf8(d, at, length);
      if (length == 0) throw std::runtime_error(path + ": bad Unicode table");
      at += length;
    } else {
      // A single byte left at the end is no full entry. The characters read so far are kept.
      if (at + 2 > d.size()) break;
      const char32_t entry = d[at] | static_cast<char32_t>(d[at + 1]) << 8;
      at += 2;
      if (entry == 0xFFFF || entry == 0xFFFE) {
        inSequence = entry == 0xFFFE;
        if (entry == 0xFFFF) ++glyph;
        continue;
      }
      character = entry;
    }
    if (!inSequence) font.unicode_.emplace(character, glyph);
  }
  return font;
}

// The span points into this font's bitmaps, so it is valid only while the font exists unchanged.
std::optional<std::span<const std::uint8_t>> PsfFont::glyph(char32_t character) const {
  const auto found = unicode_.find(character);
  if (found == unicode_.end()) return std::nullopt;
  return std::span<const std::uint8_t>(bitmaps_).subspan(found->second * bytesPerGlyph_,
                                                         bytesPerGlyph_);
}

// All fonts must share one size, so that a glyph from any of them fills the same cell.
FontStack::FontStack(std::vector<PsfFont> fonts) : fonts_(std::move(fonts)) {
  if (fonts_.empty()) throw std::runtime_error("no font");
  for (const PsfFont& font : fonts_) {
    if (font.width() != width() || font.height() != height()) {
      throw std::runtime_error("the fonts differ in size");
    }
  }
}

std::optional<std::span<const std::uint8_t>> FontStack::glyph(char32_t character) const {
  // Black pointers right and left: fonts that lack the PC's forms have the triangles.
  constexpr std::array<std::pair<char32_t, char32_t>, 2> look_alikes{{
      {U'\u25BA', U'\u25B6'},
      {U'\u25C4', U'\u25C0'},
  }};
  // Every font is tried for the exact character before any look-alike, so a true form in the last
  // font wins over a triangle in the first.
  for (const PsfFont& font : fonts_) {
    if (auto found = font.glyph(character)) return found;
  }
  for (const auto& [wanted, alike] : look_alikes) {
    if (wanted != character) continue;
    for (const PsfFont& font : fonts_) {
      if (auto found = font.glyph(alike)) return found;
    }
  }
  return std::nullopt;
}

}  // namespace mapbrowser::tools

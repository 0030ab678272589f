// A console font in the PC Screen Font format (PSF 1 or 2, plain or gzip-compressed) with its
// Unicode table, so that a glyph is found by the character a terminal cell shows. Several
// fonts may be stacked: a character missing from the first is taken from the next.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace mapbrowser::tools {

class PsfFont {
 public:
  // Reads the font; throws std::runtime_error with the reason when it cannot.
  static PsfFont load(const std::string& path);

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t glyph_count() const { return glyphCount_; }

  // The glyph's rows, (width + 7) / 8 bytes each, leftmost pixel in the high bit; nothing
  // when the Unicode table has no glyph for this character.
  std::optional<std::span<const std::uint8_t>> glyph(char32_t character) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::size_t glyphCount_ = 0;
  std::size_t bytesPerGlyph_ = 0;
  std::vector<std::uint8_t> bitmaps_;
  std::unordered_map<char32_t, std::size_t> unicode_;
};

// Fonts tried in order, all of one cell size.
class FontStack {
 public:
  // Throws std::runtime_error when the list is empty or the sizes differ.
  explicit FontStack(std::vector<PsfFont> fonts);

  int width() const { return fonts_.front().width(); }
  int height() const { return fonts_.front().height(); }

  // The first glyph any font has for the character, or for a look-alike of it (a few PC
  // symbols are often stored under a neighbouring code point); nothing when none has one.
  std::optional<std::span<const std::uint8_t>> glyph(char32_t character) const;

 private:
  std::vector<PsfFont> fonts_;
};

}  // namespace mapbrowser::tools

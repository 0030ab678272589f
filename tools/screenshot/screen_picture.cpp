/*
 * Turns character cells into pixels in one RGB buffer and saves that buffer as a PNG. The
 * constructor sizes the buffer from the font's cell, draw() fills cells from glyph bits and
 * palette colours, and set_pixel() can paint over them. Writers and readers share one layout: rows
 * from the top, three bytes a pixel, no padding. A later write replaces an earlier one, so
 * overlays must come after the cells.
 */
#include "screenshot/screen_picture.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace mapbrowser::tools {

Rgb pc_colour(int number) {
  // The colours of the PC's colour text modes: dark ones at two thirds, bright ones with a
  // third added, and brown (6) with its green halved.
  static constexpr std::array<Rgb, 16> palette{{
      {0x00, 0x00, 0x00},
      {0x00, 0x00, 0xAA},
      {0x00, 0xAA, 0x00},
      {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00},
      {0xAA, 0x00, 0xAA},
      {0xAA, 0x55, 0x00},
      {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55},
      {0x55, 0x55, 0xFF},
      {0x55, 0xFF, 0x55},
      {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55},
      {0xFF, 0x55, 0xFF},
      {0xFF, 0xFF, 0x55},
      {0xFF, 0xFF, 0xFF},
  }};
  // The mask keeps the low four bits, so every int gives a valid index: 16 wraps to 0 and -1 gives
  // 15.
  return palette[static_cast<std::size_t>(number & 15)];
}

// Keeps only a reference to the font, which must outlive the picture. rgb_ is sized from width_
// and height_, so both must stay declared before it in the class.
ScreenPicture::ScreenPicture(int rows, int columns, const FontStack& font)
    : font_(font),
      width_(columns * font.width()),
      height_(rows * font.height()),
      rgb_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3, 0) {}

void ScreenPicture::draw(int row, int column, const PictureCell& cell) {
  const int w = font_.width();
  const int h = font_.height();
  // Glyph rows are padded to whole bytes: a 9-pixel row takes 2 bytes, and its pixel 8 is the high
  // bit of the second.
  const std::size_t rowBytes = static_cast<std::size_t>(w + 7) / 8;
  const auto glyph = font_.glyph(cell.character);
  auto lit = [&](int x, int y) {
    if (glyph) {
      const std::uint8_t bits =
          (*glyph)[static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x / 8)];
      return (bits & (0x80 >> (x % 8))) != 0;
    }
    // In an 8x16 cell this lights columns 1 and 6 and rows 2 and 13.
    return x == 1 || x == w - 2 || y == 2 || y == h - 3;  // the hollow box
  };
  const Rgb fg = pc_colour(cell.foreground);
  const Rgb bg = pc_colour(cell.background);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int px = (column - 1) * w + x;
      const int py = (row - 1) * h + y;
      if (px >= width_ || py >= height_) continue;
      const Rgb c = lit(x, y) ? fg : bg;
      std::uint8_t* out = &rgb_[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width_) +
                                 static_cast<std::size_t>(px)) *
                                3];
      out[0] = c.red;
      out[1] = c.green;
      out[2] = c.blue;
    }
  }
}

// The caller keeps x and y inside the picture, as write_png() does by its loop bounds.
Rgb ScreenPicture::pixel(int x, int y) const {
  const std::uint8_t* p = &rgb_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                 static_cast<std::size_t>(x)) *
                                3];
  return Rgb{p[0], p[1], p[2]};
}

void ScreenPicture::set_pixel(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &rgb_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          3];
  p[0] = colour.red;
  p[1] = colour.green;
  p[2] = colour.blue;
}

void ScreenPicture::write_png(const std::string& path, int scale) const {
  if (scale < 1) throw std::invalid_argument("scale below 1");
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) throw std::runtime_error(path + ": cannot create");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng: out of memory");
  }
  // libpng reports its errors by longjmp; nothing with a destructor is made past this point.
  if (setjmp(png_jmpbuf(png)) != 0) {
    // Reached when a libpng call below fails; png and info are not changed after setjmp, so they
    // still hold valid values here.
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error(path + ": cannot write the PNG");
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width_ * scale),
               static_cast<png_uint_32>(height_ * scale), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width_ * scale) * 3);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_ * scale; ++x) {
      // At scale 2, output columns 0 and 1 both read pixel 0, and the finished row is then written
      // twice.
      const Rgb c = pixel(x / scale, y);
      row[static_cast<std::size_t>(x) * 3] = c.red;
      row[static_cast<std::size_t>(x) * 3 + 1] = c.green;
      row[static_cast<std::size_t>(x) * 3 + 2] = c.blue;
    }
    for (int copy = 0; copy < scale; ++copy) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Flushes here because the result of the closing fclose is dropped, so a full disk would
  // otherwise pass unnoticed.
  if (std::fflush(file.get()) != 0) throw std::runtime_error(path + ": cannot write");
}

}  // namespace mapbrowser::tools

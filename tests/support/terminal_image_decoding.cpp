// The image decoders of the tests, written from the two protocols' descriptions rather than
// from the encoders.
#include "support/terminal_image_decoding.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>

#include "host/terminal/terminal_images.h"

namespace mapbrowser::testing {
namespace {

// Each character adds six bits at the low end of `group`, and a byte is taken as soon as eight are
// waiting. For "TW", 19 and 22 make 0x4D6; shifted right by the 4 bits left over, that gives 0x4D.
std::vector<unsigned char> from_base64(std::string_view text) {
  std::vector<unsigned char> out;
  std::uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    if (c >= '0' && c <= '9') value = c - '0' + 52;
    if (c == '+') value = 62;
    if (c == '/') value = 63;
    if (value < 0) continue;  // padding
    group = group << 6 | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Bits already taken stay above the new byte in `group`; the cast drops them.
      out.push_back(static_cast<unsigned char>(group >> bits));
    }
  }
  return out;
}

// The value of `key=` in a kitty key list, or -1.
int key_value(std::string_view keys, std::string_view key) {
  std::size_t at = 0;
  while (at < keys.size()) {
    // The last pair has no comma after it: npos becomes the end of the list.
    const std::size_t end = std::min(keys.find(',', at), keys.size());
    const std::string_view pair = keys.substr(at, end - at);
    // The '=' must follow at once, so that a longer key with the same beginning does not match.
    if (pair.starts_with(key) && pair.size() > key.size() && pair[key.size()] == '=') {
      int value = -1;
      std::from_chars(pair.data() + key.size() + 1, pair.data() + pair.size(), value);
      return value;
    }
    at = end + 1;
  }
  return -1;
}

// Moves `at` past the digits; where there are none it gives 0 and leaves `at` in place.
int read_number(std::string_view text, std::size_t& at) {
  int value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    value = value * 10 + (text[at++] - '0');
  return value;
}

}  // namespace

DecodedImage decode_kitty(std::string_view output) {
  DecodedImage image;
  std::string payload;
  bool started = false;
  std::size_t at = 0;
  while ((at = output.find("\x1b_G", at)) != std::string_view::npos) {
    const std::size_t end = output.find("\x1b\\", at);
    if (end == std::string_view::npos) break;
    const std::string_view body = output.substr(at + 3, end - at - 3);
    at = end + 2;
    const std::size_t semicolon = body.find(';');
    const std::string_view keys = body.substr(0, semicolon);
    const std::string_view data =
        semicolon == std::string_view::npos ? std::string_view() : body.substr(semicolon + 1);
    // Sequences before the first a=T are passed over. Later chunks add only data, so the size and
    // keys stay those of the first.
    if (!started) {
      if (keys.find("a=T") == std::string_view::npos) continue;
      started = true;
      image.keys = std::string(keys);
      image.width = key_value(keys, "s");
      image.height = key_value(keys, "v");
    }
    payload += data;
    // A chunk without m gives -1 and ends the image just as m=0 does.
    if (key_value(keys, "m") != 1) break;
  }
  if (!started) return {};
  const std::vector<unsigned char> packed = from_base64(payload);
  std::vector<unsigned char> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
  // `size` goes in as the room and comes back as the bytes written: too much data makes uncompress
  // fail, too little shows in the comparison.
  uLongf size = static_cast<uLongf>(rgb.size());
  if (uncompress(rgb.data(), &size, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      size != rgb.size()) {
    return {};
  }
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    image.pixels.push_back(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  }
  return image;
}

DecodedImage decode_sixel(std::string_view output) {
  const std::size_t start = output.find("\x1bP");
  if (start == std::string_view::npos) return {};
  const std::size_t q = output.find('q', start);
  const std::size_t end = output.find("\x1b\\", start);
  if (q == std::string_view::npos || end == std::string_view::npos) return {};
  const std::string_view data = output.substr(q + 1, end - q - 1);
  DecodedImage image;
  std::vector<std::int32_t> registers(256, 0);
  int colour = 0;
  int x = 0;
  int band = 0;
  std::size_t at = 0;
  // Paints one column of six pixels, bit 0 at the top: bit 3 in band 2 is row 15. Clear bits leave
  // the pixel alone, so several colours can share a band.
  const auto put = [&](int column, int bits) {
    for (int bit = 0; bit < 6; ++bit) {
      if ((bits >> bit & 1) == 0) continue;
      const int y = band * 6 + bit;
      // Before the raster size is read the width is 0, so painting then counts as outside too. The
      // negative width also ends the main loop.
      if (column >= image.width || y >= image.height) {
        image.width = -1;  // painted outside the raster: a fault the tests see
        return;
      }
      image.pixels[static_cast<std::size_t>(y) * image.width + column] = registers[colour];
    }
  };
  while (at < data.size() && image.width >= 0) {
    const char c = data[at];
    if (c == '"') {
      ++at;
      read_number(data, at);  // the pixel aspect, 1:1
      ++at;
      read_number(data, at);
      ++at;
      image.width = read_number(data, at);
      ++at;
      image.height = read_number(data, at);
      image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, -1);
    } else if (c == '#') {
      ++at;
      colour = read_number(data, at);
      // A number alone selects a register; with values after it, the register is defined as well
      // as selected.
      if (at < data.size() && data[at] == ';') {
        ++at;
        read_number(data, at);  // 2: RGB in percent
        int channels[3] = {};
        for (int& channel : channels) {
          ++at;
          // Whole percents lose precision: 67 gives 170, but 33 gives 84, where the exact shade
          // may be 85. inks_of therefore looks for the nearest shade.
          channel = read_number(data, at) * 255 / 100;
        }
        registers[colour] = channels[0] << 16 | channels[1] << 8 | channels[2];
      }
    } else if (c == '!') {
      ++at;
      const int count = read_number(data, at);
      // The character after the count holds the bits to repeat: "!5~" paints five full columns, as
      // '~' less '?' is 63.
      const int bits = data[at++] - '?';
      for (int i = 0; i < count; ++i) put(x++, bits);
    } else if (c == '$') {
      // Back to the left edge of the same band, where the next colour fills in its own pixels.
      x = 0;
      ++at;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++at;
    } else if (c >= '?' && c <= '~') {
      put(x++, c - '?');
      ++at;
    } else {
      ++at;
    }
  }
  return image;
}

std::vector<int> inks_of(const DecodedImage& image) {
  std::vector<int> inks;
  for (const std::int32_t pixel : image.pixels) {
    int nearest = -1;
    // Above the greatest possible distance, 3 * 255 * 255, so the first ink is always taken; on a
    // tie the lower ink stays.
    int best = 3 * 256 * 256;
    // An untouched pixel is negative, so the loop does not run and `nearest` stays -1.
    for (int ink = 0; pixel >= 0 && ink < 5; ++ink) {
      const auto shade = static_cast<std::int32_t>(ink_shade(static_cast<Ink>(ink)));
      int distance = 0;
      for (const int shift : {16, 8, 0}) {
        const int d = (pixel >> shift & 0xFF) - (shade >> shift & 0xFF);
        distance += d * d;
      }
      if (distance < best) {
        best = distance;
        nearest = ink;
      }
    }
    inks.push_back(nearest);
  }
  return inks;
}

std::vector<int> inks_of(const PixelCanvas& canvas) {
  std::vector<int> inks;
  // Rows outside, columns inside: the order of DecodedImage's pixels, so that the two lists
  // compare element by element.
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) inks.push_back(static_cast<int>(canvas.at(x, y)));
  }
  return inks;
}

}  // namespace mapbrowser::testing

// The two image encodings: kitty's compressed RGB in base64 chunks, and sixel bands of six
// rows, colour by colour, with runs of one sixel counted.
#include "host/terminal/terminal_images.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "console/floor_colours.h"
#include "console/pc_colors.h"

namespace mapbrowser {
namespace {

constexpr std::size_t chunk_size = 4096;  // base64 bytes, a multiple of 4
constexpr int ink_count = 5;
// The sixel registers after the inks': the rooms' floors in seven steps, the start's room's in
// three, fifteen in all. Each ramp's steps include its ends and its middle, so that the lowest
// and the highest floor, and floors all at one height, have their own true colours.
constexpr int room_steps = 7;
constexpr int start_room_steps = 3;
constexpr int register_count = ink_count + room_steps + start_room_steps;

int steps_of(FloorShade floor) {
  return floor >= start_room ? start_room_steps : room_steps;
}

// The register of the floor's nearest step on its ramp.
int floor_register(FloorShade floor) {
  const int steps = steps_of(floor);
  const int step = ((floor & 0x7F) - 1) * (steps - 1) * 2 / (floor_top - 1);
  return ink_count + (floor >= start_room ? room_steps : 0) + (step + 1) / 2;
}

std::uint32_t register_shade(int index) {
  if (index < ink_count) return ink_shade(static_cast<Ink>(index));
  const bool start = index >= ink_count + room_steps;
  const int steps = start ? start_room_steps : room_steps;
  const int step = index - ink_count - (start ? room_steps : 0);
  const int level = 1 + step * (floor_top - 1) / (steps - 1);
  return floor_true_colour(static_cast<FloorShade>(level + (start ? start_room : 0)));
}

int sixel_register(CanvasPixel pixel) {
  if (pixel.ink != Ink::none || pixel.floor == no_floor) return static_cast<int>(pixel.ink);
  return floor_register(pixel.floor);
}

std::string base64(const unsigned char* data, std::size_t size) {
  static constexpr std::string_view digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    // Three bytes become 24 bits, read off as four 6-bit digits; missing bytes count as 0 and
    // their digits become '='. The single byte 0x4D gives 19, 16 and two pads: "TQ==".
    const std::uint32_t group = static_cast<std::uint32_t>(data[i]) << 16 |
                                (i + 1 < size ? data[i + 1] << 8 : 0) |
                                (i + 2 < size ? data[i + 2] : 0);
    out += digits[group >> 18 & 63];
    out += digits[group >> 12 & 63];
    out += i + 1 < size ? digits[group >> 6 & 63] : '=';
    out += i + 2 < size ? digits[group & 63] : '=';
  }
  return out;
}

// A sixel run: the character, or `!count` and the character where that is shorter.
void put_run(std::string& out, char sixel, int count) {
  // At four the count pays: "!4~" is three bytes for four, while "!3~" would save nothing.
  if (count > 3) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

std::uint32_t ink_shade(Ink ink) {
  return pc_color::shade(ink_colour(ink));
}

std::string kitty_image(const PixelCanvas& canvas, int id, int columns, int rows) {
  std::array<std::uint32_t, 256> floorShades{};
  for (std::size_t floor = 0; floor < floorShades.size(); ++floor) {
    floorShades[floor] = floor_true_colour(static_cast<FloorShade>(floor));
  }
  std::vector<unsigned char> pixels;
  pixels.reserve(static_cast<std::size_t>(canvas.width()) * canvas.height() * 3);
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Ink ink = canvas.at(x, y);
      const std::uint32_t shade =
          ink != Ink::none ? ink_shade(ink) : floorShades[canvas.floor_at(x, y)];
      pixels.push_back(static_cast<unsigned char>(shade >> 16));
      pixels.push_back(static_cast<unsigned char>(shade >> 8));
      pixels.push_back(static_cast<unsigned char>(shade));
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(pixels.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, pixels.data(), static_cast<uLong>(pixels.size()),
                Z_BEST_SPEED) != Z_OK) {
    return {};
  }
  const std::string payload = base64(packed.data(), packedSize);
  std::string out;
  for (std::size_t at = 0; at < payload.size() || at == 0; at += chunk_size) {
    const bool last = at + chunk_size >= payload.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=24,o=z,q=2,C=1,i=" + std::to_string(id) +
             ",s=" + std::to_string(canvas.width()) + ",v=" + std::to_string(canvas.height()) +
             ",c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ",";
    }
    out += last ? "m=0;" : "m=1;";
    out += std::string_view(payload).substr(at, chunk_size);
    out += "\x1b\\";
  }
  return out;
}

std::string kitty_delete(int id) {
  return "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\x1b\\";
}

std::string sixel_image(const PixelCanvas& canvas) {
  // P2 = 1: the bits left 0 keep what is there, so the last band paints nothing below the
  // canvas; every pixel of the canvas is painted in its own colour, black included.
  std::string out =
      "\x1bP0;1;0q\"1;1;" + std::to_string(canvas.width()) + ";" + std::to_string(canvas.height());
  // The inks' registers always, the floors' where the canvas has them.
  std::array<bool, register_count> defined{};
  std::fill_n(defined.begin(), ink_count, true);
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) defined[sixel_register(canvas.pixel(x, y))] = true;
  }
  for (int index = 0; index < register_count; ++index) {
    if (!defined[index]) continue;
    const std::uint32_t shade = register_shade(index);
    const auto percent = [](std::uint32_t channel) { return std::to_string(channel * 100 / 255); };
    out += "#" + std::to_string(index) + ";2;" + percent(shade >> 16 & 0xFF) + ";" +
           percent(shade >> 8 & 0xFF) + ";" + percent(shade & 0xFF);
  }
  std::vector<std::array<unsigned char, register_count>> band(
      static_cast<std::size_t>(canvas.width()));
  for (int top = 0; top < canvas.height(); top += 6) {
    for (auto& bits : band) bits.fill(0);
    std::array<bool, register_count> used{};
    for (int y = top; y < top + 6 && y < canvas.height(); ++y) {
      for (int x = 0; x < canvas.width(); ++x) {
        const int index = sixel_register(canvas.pixel(x, y));
        band[static_cast<std::size_t>(x)][index] |= static_cast<unsigned char>(1 << (y - top));
        used[index] = true;
      }
    }
    bool first = true;
    for (int index = 0; index < register_count; ++index) {
      if (!used[index]) continue;
      if (!first) out += '$';
      first = false;
      out += "#" + std::to_string(index);
      char run = 0;
      int count = 0;
      for (const auto& bits : band) {
        const char sixel = static_cast<char>('?' + bits[index]);
        if (sixel != run && count > 0) {
          put_run(out, run, count);
          count = 0;
        }
        run = sixel;
        ++count;
      }
      // Trailing blanks of a colour need not be sent.
      if (run != '?') put_run(out, run, count);
    }
    out += '-';
  }
  out += "\x1b\\";
  return out;
}

}  // namespace mapbrowser

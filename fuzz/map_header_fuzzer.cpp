// Fuzzes the map header reader and the details row made from what it finds, with the input as
// the map file's bytes and as the name the folder holds it under.
//
// Reader, for any file: at most three reads, of at most 22 bytes each, none past the end; and
// counts exactly when the file is a map of version 7 or 8 whose records all lie within it, as a
// plain walk over the whole file works it out.
//
// Details row, for any name and either outcome: 58 cells of printable ASCII, the counts or the
// note right-aligned one cell before the end, the name's showable form from the second cell,
// or its start cut with "...".
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "browser/map_details.h"
#include "browser/map_header.h"
#include "printable.h"

namespace mapbrowser {
namespace {

[[noreturn]] void fail(const char* what, std::string_view file) {
  std::fprintf(stderr, "map header property broken: %s\n  file: \"%s\"\n", what,
               printable(file).c_str());
  std::abort();
}

unsigned le16(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

// The rules written out as a walk over the whole file.
std::optional<MapCounts> model(std::string_view file) {
  if (file.size() < 22) return std::nullopt;
  const std::uint32_t version = le16(file, 0) | static_cast<std::uint32_t>(le16(file, 2)) << 16;
  if (version != 7 && version != 8) return std::nullopt;
  MapCounts counts;
  std::size_t at = 20;
  std::uint16_t* const fields[] = {&counts.sectors, &counts.walls, &counts.sprites};
  const std::size_t sizes[] = {40, 32, 44};
  for (int i = 0; i < 3; ++i) {
    if (at + 2 > file.size()) return std::nullopt;
    *fields[i] = static_cast<std::uint16_t>(le16(file, at));
    at += 2 + sizes[i] * *fields[i];
  }
  if (at > file.size()) return std::nullopt;
  return counts;
}

void check_reader(std::string_view file) {
  int reads = 0;
  const std::optional<MapCounts> counts =
      read_map_counts(file.size(), [&](std::uint64_t offset, std::span<char> into) {
        ++reads;
        if (reads > 3) fail("more than three reads", file);
        if (into.size() > 22) fail("a read of more than a few bytes", file);
        if (offset + into.size() > file.size()) fail("a read past the end", file);
        std::copy_n(file.data() + offset, into.size(), into.data());
        return into.size();
      });
  if (counts != model(file)) fail("counts differ from the walk over the file", file);
}

void check_details(std::string_view name, const std::optional<MapCounts>& counts) {
  const std::string line = details_line(name, counts);
  if (line.size() != static_cast<std::size_t>(details_width)) fail("the row's width", name);
  // Every byte of the row is a glyph of the PC character set; those below the space (and 127)
  // stand for characters such as a heart or a section sign, which UTF-8 spells in more than one
  // byte, so a control byte of the name itself never reaches the row.
  const auto low_glyph = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  };
  const auto lead_byte = [](char c) { return static_cast<unsigned char>(c) >= 0xC0; };
  if (std::count_if(line.begin(), line.end(), low_glyph) >
      std::count_if(name.begin(), name.end(), lead_byte)) {
    fail("a control byte of the name in the row", name);
  }
  const std::string contents = contents_text(counts);
  if (line.substr(line.size() - 1 - contents.size()) != contents + " ") {
    fail("the contents not right-aligned", name);
  }
  if (name.empty()) {
    if (line.find_first_not_of(' ') != line.size() - 1 - contents.size()) {
      fail("a name where none was given", name);
    }
    return;
  }
  const std::string shown = showable_name(name);
  const std::string_view head = std::string_view(line).substr(1);
  const std::size_t room = line.size() - 1 - contents.size() - 3;
  const bool fits = shown.size() <= room;
  const bool shownRight = fits ? head.substr(0, shown.size() + 2) == shown + "  "
                               : head.substr(0, room + 2) == shown.substr(0, room - 3) + "...  ";
  if (line[0] != ' ' || !shownRight) fail("the name not shown, or not cut with ...", name);
}

}  // namespace
}  // namespace mapbrowser

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  mapbrowser::check_reader(bytes);
  mapbrowser::check_details(bytes, mapbrowser::model(bytes));
  mapbrowser::check_details(bytes, std::nullopt);
  return 0;
}

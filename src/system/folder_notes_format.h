// The text of a notes file: what the host's store keeps of a folder's notes, in lines that a
// person can read and mend. A version line first, the folder's lines, then a line a map:
//
//   mapbrowser notes 1
//   folder /home/ann/games/maps
//   highlighted castle_of_doom_final.map
//   order newest-first
//   filter all
//   map 3 2027-01-04T06:52:00Z - favourite castle_of_doom_final.map
//
// A map's line holds its plays, when it was last played and last edited (UTC, "-" for never),
// "favourite" or "-", and its real name last. Names are kept byte for byte: a control byte,
// "%", a byte that is no part of UTF-8 and a blank that ends the name are written as %XX.
// Blank lines, lines starting with "#" and lines of a key this version does not know are
// passed over; a later line for a map replaces an earlier one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "system/folder_notes.h"

namespace mapbrowser {

// What one notes file holds: the folder it is for (its absolute path, so that a person can tell
// which folder a file belongs to) and its notes.
struct NotesFile {
  std::string folder;
  FolderNotesData notes;

  bool operator==(const NotesFile&) const = default;
};

// The bounds of a notes file: a longer line, more maps or a larger file is not one of ours.
inline constexpr std::size_t notes_line_limit = 8 * 1024;
inline constexpr std::size_t notes_map_limit = 100'000;
inline constexpr std::size_t notes_size_limit = 16 * 1024 * 1024;

// The file's text; none when the notes do not fit the bounds above (more maps, or a name whose
// line would be too long). Maps without a name are left out.
std::optional<std::string> format_notes_file(const NotesFile& file);

// What the text holds; none when it is damaged: no version line of ours, a line of a known key
// that cannot be read, or beyond the bounds.
std::optional<NotesFile> parse_notes_file(std::string_view text);

// A name as the file writes it, and back; none when an escape is broken.
std::string escape_notes_name(std::string_view name);
std::optional<std::string> unescape_notes_name(std::string_view text);

}  // namespace mapbrowser

// The name of a folder's notes file in the state folder, from the folder's absolute path: the
// path's last part made safe for a file name, so that a person can tell it, and a hash of the
// whole path, so that two folders of one name get files of their own (maps-3f2a9c1e0b7d4a55.notes).
// The hash is FNV-1a of 64 bits, written here, so that every build and both systems name a
// folder's file alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mapbrowser {

std::uint64_t fnv1a_64(std::string_view bytes);

std::string notes_file_name(std::string_view absolutePath);

// What the name of a file beside the notes file starts with: a new file being written
// ("<name>.new-<process>-<count>") and a file set aside ("<name>.damaged-<when>").
inline constexpr std::string_view new_notes_infix = ".new-";
inline constexpr std::string_view set_aside_infix = ".damaged-";

}  // namespace mapbrowser

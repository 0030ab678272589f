// What the browser tells its interpreter about the folder when it starts a launch: the host
// file that the map's 8.3 name stood for when the browser last opened it, and the stamp that
// the folder had then. The interpreter passes the game the host name of that file; while the
// folder keeps the stamp, the note gives it the answer that a read of the whole folder would.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/common/host_tree.h"

namespace mapbrowser {

// The environment entry that carries the note to the interpreter, which removes it before it
// starts anything.
inline constexpr const char* folder_note_entry = "MAPSHELL_FOLDER_NOTE";

// A file of the folder's root.
struct FolderNote {
  DirectoryStamp stamp;
  std::string shortName;  // upper case: "E1L1.MAP", "CASTLE~1.MAP"
  std::string hostName;   // "e1l1.map", "castle of doom.map"
};

std::string write_folder_note(const FolderNote& note);
// Nothing for a note that is not of this form.
std::optional<FolderNote> read_folder_note(std::string_view text);

}  // namespace mapbrowser

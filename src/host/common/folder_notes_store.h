// Where the player's notes of a map folder are kept: a file a folder in the user's state
// folder (Linux: $XDG_STATE_HOME/mapbrowser, by default ~/.local/state/mapbrowser; Windows:
// %LOCALAPPDATA%\mapbrowser), named after the folder's absolute path, read bounded and replaced
// whole by a new file renamed over it. A file that cannot be read, or is not one of ours, is set
// aside under a name of its own and never deleted. Each system back end defines the store in its
// folder_notes_store.cpp.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "system/environment.h"
#include "system/folder_notes.h"

namespace mapbrowser {

// The entry that keeps the notes from being read or written at all, as --no-state does.
inline constexpr std::string_view no_state_entry = "MAPBROWSER_NO_STATE";

// Whether notes are kept: not with --no-state, nor while MAPBROWSER_NO_STATE is set to anything
// but nothing or "0".
inline bool notes_wanted(const Environment& environment, bool noStateOption) {
  if (noStateOption) return false;
  const std::optional<std::string> noState = environment.entry(no_state_entry);
  return !noState || noState->empty() || *noState == "0";
}

// The store of the notes of the folder at this path; it may begin to read them at once (the
// Linux store does, on a thread of its own, so that the start does not wait for the file). A
// state folder that cannot be made or read makes the read `unavailable` and every write false.
// Where no notes are wanted, no store is opened at all.
std::unique_ptr<FolderNotes> open_folder_notes(const std::string& folderPath,
                                               const Environment& environment);

}  // namespace mapbrowser

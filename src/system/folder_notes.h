// What the browser remembers of a map folder for its player: the folder's notes. They are read
// once at the start and written whole when they changed; the host keeps them in the user's
// state folder, one file a map folder, replaced atomically. Tests replace the store with one in
// memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mapbrowser {

// What is noted of one map, under its real file name (the host's own bytes on Linux, UTF-8 on
// Windows). Times are seconds since 1970 (UTC), 0 for never.
struct MapNote {
  std::string realName;
  std::uint32_t plays = 0;
  std::int64_t lastPlayed = 0;
  std::int64_t lastEdited = 0;
  bool favourite = false;

  bool operator==(const MapNote&) const = default;
};

// Which maps the page shows, and in which order it lists them.
enum class MapOrder : std::uint8_t {
  as_listed,
  newest_first,
  largest_first,
  last_played_first,
  name
};
enum class MapFilter : std::uint8_t { all, never_played, favourites };

struct FolderNotesData {
  std::vector<MapNote> maps;
  // The real name of the map highlighted at the last end of a run; empty for none.
  std::string lastHighlighted;
  MapOrder order = MapOrder::as_listed;
  MapFilter filter = MapFilter::all;

  bool operator==(const FolderNotesData&) const = default;
};

class FolderNotes {
 public:
  virtual ~FolderNotes() = default;

  enum class ReadOutcome : std::uint8_t {
    // No notes for this folder yet (a folder never browsed), or none are kept at all
    // (--no-state): the run starts as a first run.
    none,
    read,
    // The file could not be read or was damaged: it was set aside under another name, and
    // the run starts clean.
    set_aside,
    // The state folder cannot be made or read: nothing is kept for this run.
    unavailable,
  };
  // Called once, at the start.
  virtual ReadOutcome read(FolderNotesData& notes) = 0;

  // Replaces the kept notes with these whole; false when they could not be kept (the run goes
  // on). Called only when they changed.
  virtual bool write(const FolderNotesData& notes) = 0;
};

}  // namespace mapbrowser

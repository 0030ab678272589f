// The sizes and times of the maps that the folder's notes name, looked at on the notes' own
// thread while the run starts (when their order needs them), so that the listing's first
// request for them finds them looked at already. The store and the folder's host tree are
// opened apart; the looks pass from one to the other through one slot a process, under the
// folder's canonical path, taken once.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "system/folder_notes.h"

namespace mapbrowser {

struct EarlyLook {
  std::int64_t size = 0;
  std::int64_t modified = 0;  // seconds since 1970
};

// The looks in the notes' order, which is the listing's as a rule: a name is compared with the
// one after the last found first, and an index by name made only when that fails. Each noted
// name keeps a place, a size of -1 where it was not looked at, so that nothing is copied twice.
class EarlyLooks {
 public:
  // The look at this name, or null; `next` is where the next search begins.
  const EarlyLook* find(std::string_view name, std::size_t& next);
  // How many names were looked at.
  std::size_t size() const;

 private:
  friend EarlyLooks look_early(int folderDescriptor, std::span<const MapNote> maps);
  std::string_view name_at(std::size_t place) const;
  const EarlyLook* look_at(std::size_t place) const;

  std::string names_;
  std::vector<std::uint32_t> nameEnds_;
  std::vector<EarlyLook> looks_;
  std::vector<std::uint32_t> byName_;
};

// One look at each noted map's name in the folder's own directory, with no link followed: only
// what is a plain file there now is kept (a link, a directory, a name that is gone or that
// holds a "/" is left for the listing's own look).
EarlyLooks look_early(int folderDescriptor, std::span<const MapNote> maps);

// Looks older than this are no look at the folder as the listing finds it: a run whose start
// did not ask for them leaves them unused.
inline constexpr std::chrono::milliseconds early_looks_kept_for{2000};

// Puts the looks, made at `lookedAt`, in the slot for this folder, in place of any there.
void offer_early_looks(std::string folderPath, EarlyLooks looks,
                       std::chrono::steady_clock::time_point lookedAt);
// The looks offered for this folder; none when they were for another folder, are older than
// early_looks_kept_for, or none were offered. Every take empties the slot.
std::optional<EarlyLooks> take_early_looks(const std::string& folderPath);

}  // namespace mapbrowser

// The early looks at the noted maps and the slot that hands them from the notes' thread to the
// folder's host tree.
#include "host/posix/early_looks.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <utility>
#include <vector>

#include "host/posix/shared_looks.h"

namespace mapbrowser {
namespace {

// The lock guards the other three fields together. The path and time mean something only while
// looks holds a value, and a new offer overwrites all three.
struct Slot {
  std::mutex lock;
  std::string folderPath;
  std::optional<EarlyLooks> looks;
  std::chrono::steady_clock::time_point lookedAt;
};

Slot& slot() {
  static Slot theSlot;
  return theSlot;
}

}  // namespace

std::string_view EarlyLooks::name_at(std::size_t place) const {
  // A name runs from the end of the one before it to its own end: with "a.map" and "bc.map" the
  // ends are 5 and 11, so place 1 starts at 5 and is 6 long.
  const std::uint32_t start = place == 0 ? 0 : nameEnds_[place - 1];
  return std::string_view(names_).substr(start, nameEnds_[place] - start);
}

const EarlyLook* EarlyLooks::look_at(std::size_t place) const {
  return looks_[place].size < 0 ? nullptr : &looks_[place];
}

std::size_t EarlyLooks::size() const {
  return static_cast<std::size_t>(std::count_if(
      looks_.begin(), looks_.end(), [](const EarlyLook& look) { return look.size >= 0; }));
}

const EarlyLook* EarlyLooks::find(std::string_view name, std::size_t& next) {
  // The place is passed even when its look is null, so a noted name without a look does not break
  // the run of matches.
  if (next < looks_.size() && name_at(next) == name) return look_at(next++);
  if (byName_.empty()) {
    // The index holds places sorted by name, not the names themselves, and is built at most once
    // for a non-empty list.
    byName_.resize(looks_.size());
    std::iota(byName_.begin(), byName_.end(), 0u);
    std::sort(byName_.begin(), byName_.end(),
              [this](std::uint32_t a, std::uint32_t b) { return name_at(a) < name_at(b); });
  }
  const auto found = std::lower_bound(
      byName_.begin(), byName_.end(), name,
      [this](std::uint32_t place, std::string_view wanted) { return name_at(place) < wanted; });
  if (found == byName_.end() || name_at(*found) != name) return nullptr;
  // The search goes on after the name found, so one name out of step costs one binary search and
  // the following ones can match directly again.
  next = *found + 1;
  return look_at(*found);
}

EarlyLooks look_early(int folderDescriptor, std::span<const MapNote> maps) {
  EarlyLooks looks;
  std::size_t length = 0;
  for (const MapNote& map : maps) length += map.realName.size();
  looks.names_.reserve(length);
  looks.nameEnds_.reserve(maps.size());
  for (const MapNote& map : maps) {
    looks.names_ += map.realName;
    looks.nameEnds_.push_back(static_cast<std::uint32_t>(looks.names_.size()));
  }
  // The vector has its full length before the ranges are handed out: the callback writes only to
  // places in its own range and never resizes it.
  looks.looks_.assign(maps.size(), EarlyLook{-1, 0});
  share_looks(maps.size(), [&](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
      const std::string& name = maps[i].realName;
      if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos) continue;
      struct stat status {};
      if (::fstatat(folderDescriptor, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISREG(status.st_mode)) {
        looks.looks_[i] = {static_cast<std::int64_t>(status.st_size),
                           static_cast<std::int64_t>(status.st_mtime)};
      }
    }
  });
  return looks;
}

void offer_early_looks(std::string folderPath, EarlyLooks looks,
                       std::chrono::steady_clock::time_point lookedAt) {
  Slot& theSlot = slot();
  const std::lock_guard hold(theSlot.lock);
  theSlot.folderPath = std::move(folderPath);
  theSlot.looks = std::move(looks);
  theSlot.lookedAt = lookedAt;
}

std::optional<EarlyLooks> take_early_looks(const std::string& folderPath) {
  Slot& theSlot = slot();
  const std::lock_guard hold(theSlot.lock);
  if (!theSlot.looks) return std::nullopt;
  std::optional<EarlyLooks> taken = std::move(theSlot.looks);
  // Moving from an optional leaves it engaged, so without this reset the next take would find a
  // moved-from value. It comes before the checks, so a refused take empties the slot too.
  theSlot.looks.reset();
  const bool fresh = std::chrono::steady_clock::now() - theSlot.lookedAt <= early_looks_kept_for;
  if (theSlot.folderPath != folderPath || !fresh) return std::nullopt;
  return taken;
}

}  // namespace mapbrowser

/*
 * Turns host directory listings into 8.3 listings and keeps them, so that a repeated lookup needs
 * no new read of the directory. ListingCache holds two listings by host directory: a KeptListing,
 * which current() serves while the directory's stamp stays the same, and a FirstListing, which
 * first_or_keep() makes once from a kept one and then leaves alone. Both assign short names only
 * when asked, one extension at a time where that is enough. For the program's own changes,
 * current_before_change() comes before the change and take_new_file() or take_renamed_file() after
 * it; these patch the kept listing and give it the new stamp.
 */
#include "host/common/listing_cache.h"

#include "host/common/dos_names.h"

namespace mapbrowser {
namespace {

// Whether an 8.3 name, which has one dot at most, has this extension ("" for none).
bool has_extension(std::string_view shortName, std::string_view extension) {
  if (extension.empty()) return shortName.find('.') == std::string_view::npos;
  return shortName.size() > extension.size() && shortName.ends_with(extension) &&
         shortName[shortName.size() - extension.size() - 1] == '.';
}

}  // namespace

// Trims the spaces that fill up each half of a fixed-width name: "E1L1    .MAP" gives "E1L1.MAP",
// and "README  .   " gives "README", as the dot goes with an empty extension.
std::string without_padding(std::string_view shortName) {
  const auto trim = [](std::string_view part) {
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    return part;
  };
  const std::size_t dot = shortName.find('.');
  std::string name(trim(shortName.substr(0, dot)));
  if (dot != std::string_view::npos) {
    const std::string_view extension = trim(shortName.substr(dot + 1));
    if (!extension.empty()) name.append(".").append(extension);
  }
  return name;
}

// The result points into `entries`, so it lasts only as long as that vector stays unchanged;
// nullptr when no name matches.
const DosEntry* find_entry(const std::vector<DosEntry>& entries, std::string_view shortName) {
  const std::string wanted = without_padding(shortName);
  for (const DosEntry& entry : entries) {
    if (equal_ignoring_case(entry.shortName, wanted)) return &entry;
  }
  return nullptr;
}

// With an extension, only the names that can_have_extension() lets through contest for short
// names, so it must let through every name that could end in that extension. `candidates` and
// `hostNames` are filled in step, since each index in `names.order` is used for both.
std::vector<DosEntry> with_short_names(const std::vector<HostEntry>& found,
                                       const std::optional<std::string>& extension) {
  std::vector<const HostEntry*> candidates;
  std::vector<std::string_view> hostNames;
  // Room for every entry only when every entry is named: one extension is a few among many.
  if (!extension) {
    candidates.reserve(found.size());
    hostNames.reserve(found.size());
  }
  for (const HostEntry& entry : found) {
    if (extension && !can_have_extension(entry.name, *extension)) continue;
    candidates.push_back(&entry);
    hostNames.push_back(entry.name);
  }
  ShortNameListing names = assign_short_names_in_order(hostNames);
  std::vector<DosEntry> entries;
  entries.reserve(names.order.size());
  for (const std::size_t index : names.order) {
    // Being able to have the extension is not yet having it: the assigned short name decides.
    if (extension && !has_extension(names.names[index], *extension)) continue;
    const HostEntry& host = *candidates[index];
    DosEntry& entry = entries.emplace_back();
    entry.shortName = std::move(names.names[index]);
    entry.hostName = host.name;
    entry.isDirectory = host.isDirectory;
    entry.size = host.size;
    entry.modified = host.modified;
  }
  return entries;
}

// The first call names the whole directory and drops the groups made before, so pointers from an
// earlier find() end here.
const std::vector<DosEntry>& KeptListing::entries() {
  if (!namesAssigned_) {
    entries_ = with_short_names(hostEntries_);
    namesAssigned_ = true;
    byExtension_.clear();
  }
  return entries_;
}

// A group is made once and kept even when empty, so asking again for an extension that no file has
// costs no new naming.
const std::vector<DosEntry>& KeptListing::entries_with_extension(const std::string& extension) {
  const auto [group, isNew] = byExtension_.try_emplace(extension);
  if (!isNew) return group->second;
  if (namesAssigned_) {
    for (const DosEntry& entry : entries_) {
      // An exact comparison: the extension must come in the case of the short names, which is why
      // find() turns it to upper case first.
      if (extension_of(entry.shortName) == extension) group->second.push_back(entry);
    }
  } else {
    group->second = with_short_names(hostEntries_, extension);
  }
  return group->second;
}

const DosEntry* KeptListing::find(std::string_view shortName) {
  const std::string wanted = without_padding(shortName);
  return find_entry(entries_with_extension(upper_ascii(extension_of(wanted))), wanted);
}

std::optional<std::size_t> KeptListing::place_of(const std::string& hostName) const {
  for (std::size_t place = 0; place < hostEntries_.size(); ++place) {
    if (hostEntries_[place].name == hostName) return place;
  }
  return std::nullopt;
}

// Size and time stay 0, as in the listings that current() reads without details.
void KeptListing::add_file(const DirectoryStamp& stamp, const std::string& hostName) {
  hostEntries_.push_back({hostName, false, 0, 0});
  keep_after_own_change(stamp);
}

// `place` is not checked here; it has to come from place_of() on this same listing.
void KeptListing::rename_file(const DirectoryStamp& stamp, std::size_t place,
                              const std::string& newName) {
  hostEntries_[place].name = newName;
  keep_after_own_change(stamp);
}

// One new name can change the aliases that others get in the contest, so every assigned name is
// dropped, not just that of the changed file.
void KeptListing::keep_after_own_change(const DirectoryStamp& stamp) {
  stamp_ = stamp;
  namesAssigned_ = false;
  entries_.clear();
  byExtension_.clear();
}

// Keeps the names in one string, each ended by a NUL, which no host name can hold: "E1L1.MAP" and
// "A.TXT" take 9 + 6 = 15 bytes.
FirstListing::FirstListing(const std::vector<HostEntry>& entries) {
  std::size_t room = 0;
  for (const HostEntry& entry : entries) room += entry.name.size() + 1;
  names_.reserve(room);
  for (const HostEntry& entry : entries) names_.append(entry.name).push_back('\0');
}

// Order counts: the same names in another order are not the same.
bool FirstListing::same_names(const std::vector<HostEntry>& now) const {
  std::string_view rest = names_;
  for (const HostEntry& entry : now) {
    // The NUL must follow at once, or "E1L1.MAP" would match the start of a stored "E1L1.MAP2".
    if (!rest.starts_with(entry.name) || rest.size() == entry.name.size() ||
        rest[entry.name.size()] != '\0') {
      return false;
    }
    rest.remove_prefix(entry.name.size() + 1);
  }
  // Anything left over is a name that is no longer in the directory.
  return rest.empty();
}

const std::vector<DosEntry>& FirstListing::entries_with_extension(const std::string& extension) {
  const auto [group, isNew] = byExtension_.try_emplace(extension);
  if (isNew) {
    // The names that can end in the extension contest only among themselves.
    std::vector<HostEntry> candidates;
    for (std::string_view rest = names_; !rest.empty();) {
      const std::string_view name = rest.substr(0, rest.find('\0'));
      rest.remove_prefix(name.size() + 1);
      // Only names were stored, so these entries have the default kind, size and time.
      if (can_have_extension(name, extension)) candidates.push_back({std::string(name)});
    }
    group->second = with_short_names(candidates, extension);
  }
  return group->second;
}

const DosEntry* FirstListing::find(std::string_view shortName) {
  const std::string wanted = without_padding(shortName);
  return find_entry(entries_with_extension(upper_ascii(extension_of(wanted))), wanted);
}

// Gives nullptr when the stamp or the entries cannot be read. A fresh read replaces the old
// listing along with its named groups, so pointers into that one must not be used after this call.
KeptListing* ListingCache::current(const std::string& hostDirectory) {
  // The stamp is taken before the entries are read: a change in between shows as a new stamp
  // next time, never as a stale listing kept for good.
  DirectoryStamp stamp;
  if (!tree_.directory_stamp(hostDirectory, stamp)) return nullptr;
  const auto kept = listings_.find(hostDirectory);
  if (kept != listings_.end() && kept->second.stamp() == stamp) return &kept->second;
  std::vector<HostEntry> entries;
  if (!tree_.read_directory(hostDirectory, false, entries)) return nullptr;
  return &listings_.insert_or_assign(hostDirectory, KeptListing(stamp, std::move(entries)))
              .first->second;
}

// Does not look at the stamp, so the listing may be older than the directory.
KeptListing* ListingCache::kept(const std::string& hostDirectory) {
  const auto kept = listings_.find(hostDirectory);
  return kept != listings_.end() ? &kept->second : nullptr;
}

FirstListing* ListingCache::first(const std::string& hostDirectory) {
  const auto first = firstListings_.find(hostDirectory);
  return first != firstListings_.end() ? &first->second : nullptr;
}

FirstListing& ListingCache::first_or_keep(const std::string& hostDirectory,
                                          const KeptListing& current, bool& isNew) {
  const auto [first, inserted] = firstListings_.try_emplace(hostDirectory, current.host_entries());
  isNew = inserted;
  return first->second;
}

// True only when the kept listing still matches the directory. The take functions accept the new
// stamp without comparing it, so this answer is what rules out an earlier change by others.
bool ListingCache::current_before_change(const std::string& hostDirectory) {
  const KeptListing* listing = kept(hostDirectory);
  DirectoryStamp now;
  return listing != nullptr && tree_.directory_stamp(hostDirectory, now) && now == listing->stamp();
}

// On false the listing keeps its old stamp, so current() reads the directory again once the stamp
// differs.
bool ListingCache::take_new_file(const std::string& hostDirectory, const std::string& hostName) {
  KeptListing* listing = kept(hostDirectory);
  DirectoryStamp stamp;
  if (listing == nullptr || !tree_.directory_stamp(hostDirectory, stamp)) return false;
  listing->add_file(stamp, hostName);
  return true;
}

bool ListingCache::take_renamed_file(const std::string& hostDirectory, const std::string& oldName,
                                     const std::string& newName) {
  KeptListing* listing = kept(hostDirectory);
  if (listing == nullptr) return false;
  // Found by exact spelling; when the old name is not in the listing, nothing is patched.
  const std::optional<std::size_t> place = listing->place_of(oldName);
  DirectoryStamp stamp;
  if (!place || !tree_.directory_stamp(hostDirectory, stamp)) return false;
  listing->rename_file(stamp, *place, newName);
  return true;
}

}  // namespace mapbrowser

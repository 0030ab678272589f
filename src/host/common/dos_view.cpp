// The DOS-style drive over the map folder: listing host directories under their 8.3 names,
// finding the host entry of a normalised path, and opening it for reading.
#include "host/common/dos_view.h"

#include <algorithm>
#include <new>
#include <optional>

#include "console/error_codes.h"
#include "host/common/dos_names.h"

namespace mapbrowser {
namespace {

// "C:\A\B.MAP" as its drive letter and components; false when it is not a path of that form.
bool split_path(std::string_view path, char& driveLetter,
                std::vector<std::string_view>& components) {
  if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return false;
  driveLetter = path[0];
  std::string_view rest = path.substr(3);
  while (!rest.empty()) {
    const std::size_t cut = rest.find('\\');
    const std::string_view component = rest.substr(0, cut);
    if (!component.empty()) components.push_back(component);
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return true;
}

// A directory entry's name is blank-padded to 8 + 3, so trailing blanks of the name and of the
// extension never tell two names apart: "AB      .   " is AB, "A.B  " is A.B.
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

const DosEntry* find_entry(const std::vector<DosEntry>& entries, std::string_view shortName) {
  const std::string wanted = without_padding(shortName);
  for (const DosEntry& entry : entries) {
    if (equal_ignoring_case(entry.shortName, wanted)) return &entry;
  }
  return nullptr;
}

// Whether an 8.3 name, which has one dot at most, has this extension ("" for none).
bool has_extension(std::string_view shortName, std::string_view extension) {
  if (extension.empty()) return shortName.find('.') == std::string_view::npos;
  return shortName.size() > extension.size() && shortName.ends_with(extension) &&
         shortName[shortName.size() - extension.size() - 1] == '.';
}

// The entries under their 8.3 names, in the order of those names; with `extension`, only the
// entries whose 8.3 names have it. The names that can end in an extension contest only among
// themselves: worked out alone, they get the names they would get among all.
std::vector<DosEntry> with_short_names(const std::vector<HostEntry>& found,
                                       const std::optional<std::string>& extension = {}) {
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

}  // namespace

DosView::DosView(std::unique_ptr<HostTree> tree) : tree_(std::move(tree)) {}

bool DosView::current_directory(char driveLetter, std::string& directory) {
  if (driveLetter != drive || !tree_->root_exists()) return false;
  directory = currentDirectory_;
  return true;
}

NormalisedName DosView::normalise(std::string_view name) {
  return normalise_file_name(name, drive, [this](char letter, std::string& directory) {
    return current_directory(letter, directory);
  });
}

DosView::KeptListing* DosView::kept_directory(const std::string& hostDirectory) {
  // The stamp is taken before the entries are read: a change in between shows as a new stamp
  // next time, never as a stale listing kept for good.
  DirectoryStamp stamp;
  if (!tree_->directory_stamp(hostDirectory, stamp)) return nullptr;
  const auto kept = listings_.find(hostDirectory);
  if (kept != listings_.end() && kept->second.stamp == stamp) return &kept->second;
  KeptListing fresh;
  fresh.stamp = stamp;
  if (!tree_->read_directory(hostDirectory, false, fresh.hostEntries)) return nullptr;
  return &(listings_[hostDirectory] = std::move(fresh));
}

void DosView::assign_names(KeptListing& kept) {
  if (kept.namesAssigned) return;
  kept.entries = with_short_names(kept.hostEntries);
  kept.namesAssigned = true;
  kept.byExtension.clear();
}

const std::vector<DosEntry>& DosView::entries_with_extension(KeptListing& kept,
                                                             const std::string& extension) {
  const auto [group, isNew] = kept.byExtension.try_emplace(extension);
  if (!isNew) return group->second;
  if (kept.namesAssigned) {
    for (const DosEntry& entry : kept.entries) {
      if (extension_of(entry.shortName) == extension) group->second.push_back(entry);
    }
  } else {
    group->second = with_short_names(kept.hostEntries, extension);
  }
  return group->second;
}

const DosEntry* DosView::find_in(KeptListing& kept, std::string_view shortName) {
  const std::string wanted = without_padding(shortName);
  return find_entry(entries_with_extension(kept, upper_ascii(extension_of(wanted))), wanted);
}

DosView::FirstListing DosView::first_listing_of(const KeptListing& kept) {
  FirstListing first;
  std::size_t room = 0;
  for (const HostEntry& entry : kept.hostEntries) room += entry.name.size() + 1;
  first.names.reserve(room);
  for (const HostEntry& entry : kept.hostEntries) first.names.append(entry.name).push_back('\0');
  return first;
}

bool DosView::same_names(const FirstListing& first, const std::vector<HostEntry>& now) {
  std::string_view rest = first.names;
  for (const HostEntry& entry : now) {
    if (!rest.starts_with(entry.name) || rest.size() == entry.name.size() ||
        rest[entry.name.size()] != '\0') {
      return false;
    }
    rest.remove_prefix(entry.name.size() + 1);
  }
  return rest.empty();
}

const std::vector<DosEntry>& DosView::entries_with_extension(FirstListing& first,
                                                             const std::string& extension) {
  const auto [group, isNew] = first.byExtension.try_emplace(extension);
  if (isNew) {
    // The names that can end in the extension contest only among themselves.
    std::vector<HostEntry> candidates;
    for (std::string_view rest = first.names; !rest.empty();) {
      const std::string_view name = rest.substr(0, rest.find('\0'));
      rest.remove_prefix(name.size() + 1);
      if (can_have_extension(name, extension)) candidates.push_back({std::string(name)});
    }
    group->second = with_short_names(candidates, extension);
  }
  return group->second;
}

const DosEntry* DosView::find_in(FirstListing& first, std::string_view shortName) {
  const std::string wanted = without_padding(shortName);
  return find_entry(entries_with_extension(first, upper_ascii(extension_of(wanted))), wanted);
}

bool DosView::stands_for_what_it_did(const DosLocation& location) {
  const KeptListing* current = kept_directory(location.hostDirectory);
  if (current == nullptr) return true;
  const auto [first, isFirst] = firstListings_.try_emplace(location.hostDirectory);
  if (isFirst) {
    first->second = first_listing_of(*current);
    return true;
  }
  if (same_names(first->second, current->hostEntries)) return true;
  const DosEntry* then = find_in(first->second, location.shortName);
  // A name that was not there at first is new: it stands for what it stands for now.
  return then == nullptr || then->hostName == location.entry.hostName;
}

int DosView::descend(const std::vector<std::string_view>& components, std::string& hostDirectory) {
  hostDirectory.clear();
  for (std::string_view component : components) {
    KeptListing* kept = kept_directory(hostDirectory);
    if (kept == nullptr) return error::path_not_found;
    const DosEntry* entry = find_in(*kept, component);
    if (entry == nullptr || !entry->isDirectory) return error::path_not_found;
    hostDirectory += entry->hostName + "/";
  }
  return 0;
}

int DosView::host_directory_of(std::string_view directoryPath, std::string& hostDirectory) {
  char driveLetter = 0;
  std::vector<std::string_view> components;
  if (!split_path(directoryPath, driveLetter, components)) return error::bad_file_name;
  if (driveLetter != drive) return error::device_unavailable;
  return descend(components, hostDirectory);
}

int DosView::list(std::string_view directoryPath, std::vector<DosEntry>& entries, bool withDetails,
                  const std::optional<std::string>& extension) {
  entries.clear();
  if (!withDetails) {
    int failure = 0;
    const std::vector<DosEntry>* kept = kept_list(directoryPath, extension, failure);
    if (kept != nullptr) entries = *kept;
    return failure;
  }
  std::string hostDirectory;
  if (const int failure = host_directory_of(directoryPath, hostDirectory); failure != 0) {
    return failure;
  }
  std::vector<HostEntry> found;
  if (!tree_->read_directory(hostDirectory, true, found)) return error::path_not_found;
  entries = with_short_names(found, extension);
  return 0;
}

const std::vector<DosEntry>* DosView::kept_list(std::string_view directoryPath,
                                                const std::optional<std::string>& extension,
                                                int& failure) {
  std::string hostDirectory;
  failure = host_directory_of(directoryPath, hostDirectory);
  if (failure != 0) return nullptr;
  KeptListing* kept = kept_directory(hostDirectory);
  if (kept == nullptr) {
    failure = error::path_not_found;
    return nullptr;
  }
  if (extension) return &entries_with_extension(*kept, *extension);
  assign_names(*kept);
  return &kept->entries;
}

DosLocation DosView::locate(std::string_view path) {
  return locate(path, true);
}

DosLocation DosView::locate(std::string_view path, bool directLookups) {
  DosLocation location;
  char driveLetter = 0;
  std::vector<std::string_view> components;
  if (!split_path(path, driveLetter, components) || components.empty()) {
    location.error = error::bad_file_name;
    return location;
  }
  if (driveLetter != drive) {
    location.error = error::device_unavailable;
    return location;
  }
  location.shortName = std::string(components.back());
  components.pop_back();
  if (const int failure = descend(components, location.hostDirectory); failure != 0) {
    location.error = failure;
    return location;
  }
  const std::string wanted = without_padding(location.shortName);
  // An alias always holds a "~": any other name can only be a host name's own, which one pass
  // over the directory finds without working out every alias.
  if (wanted.find('~') == std::string::npos) {
    location.error = find_plain_name(location.hostDirectory, wanted, location.entry, directLookups);
    return location;
  }
  KeptListing* kept = kept_directory(location.hostDirectory);
  if (kept == nullptr) {
    location.error = error::path_not_found;
    return location;
  }
  if (const DosEntry* entry = find_in(*kept, wanted)) {
    location.entry = *entry;
  } else {
    location.error = error::file_not_found;
  }
  return location;
}

std::optional<DosEntry> DosView::entry_named(const std::string& hostDirectory,
                                             std::string_view shortName) {
  DirectoryStamp stamp;
  if (note_ && hostDirectory.empty() && equal_ignoring_case(shortName, note_->shortName) &&
      tree_->directory_stamp(hostDirectory, stamp) && stamp == note_->stamp) {
    if (std::optional<DosEntry> noted = noted_entry()) return noted;
    note_.reset();
  }
  if (shortName.find('~') == std::string_view::npos) {
    DosEntry found;
    if (!is_short_name(shortName) ||
        find_plain_name(hostDirectory, std::string(shortName), found) != 0) {
      return std::nullopt;
    }
    return found;
  }
  KeptListing* kept = kept_directory(hostDirectory);
  if (kept == nullptr) return std::nullopt;
  for (const DosEntry& entry :
       entries_with_extension(*kept, upper_ascii(extension_of(shortName)))) {
    if (equal_ignoring_case(entry.shortName, shortName)) return entry;
  }
  return std::nullopt;
}

std::optional<DosEntry> DosView::exact_entry(const std::string& hostDirectory,
                                             const std::string& hostName) {
  const NameLookup lookup = tree_->look_up(hostDirectory, hostName);
  if (lookup.outcome != NameLookup::Outcome::entry) return std::nullopt;
  DosEntry entry;
  entry.shortName = upper_ascii(hostName);
  entry.hostName = hostName;
  entry.isDirectory = lookup.isDirectory;
  return entry;
}

std::optional<DosEntry> DosView::noted_entry() {
  // Anyone may set the entry, and anyone may read the folder's stamp: the note is believed only
  // for a name that the listing could give it. One look at the noted name settles that it is an
  // entry of the view (a plain file or a folder, a link only while it stays inside; no dot-file,
  // FIFO or device), and its name that the 8.3 name can stand for it: a plain 8.3 name only for
  // the host name that is spelled so, an alias only for a name of its extension.
  const std::string& host = note_->hostName;
  const std::string& name = note_->shortName;
  const bool plain = name.find('~') == std::string::npos;
  const bool spelled = plain ? is_short_name(host) && equal_ignoring_case(host, name)
                             : can_have_extension(host, upper_ascii(extension_of(name)));
  if (!spelled || host.starts_with('.')) return std::nullopt;
  const NameLookup lookup = tree_->look_up("", host);
  if (lookup.outcome != NameLookup::Outcome::entry) return std::nullopt;
  DosEntry noted;
  noted.shortName = name;
  noted.hostName = host;
  noted.isDirectory = lookup.isDirectory;
  return noted;
}

int DosView::find_plain_name(const std::string& hostDirectory, const std::string& wanted,
                             DosEntry& found, bool directLookups) {
  if (directLookups && !listings_.contains(hostDirectory)) {
    if (const int settled = look_up_plain_name(hostDirectory, wanted, found); settled >= 0) {
      return settled;
    }
  }
  const KeptListing* kept = kept_directory(hostDirectory);
  if (kept == nullptr) return error::path_not_found;
  if (kept->namesAssigned) {
    const DosEntry* entry = find_entry(kept->entries, wanted);
    if (entry == nullptr) return error::file_not_found;
    found = *entry;
    return 0;
  }
  // Of host names that differ only in case, the first in byte order has the plain name.
  const HostEntry* best = nullptr;
  for (const HostEntry& entry : kept->hostEntries) {
    if (!equal_ignoring_case(entry.name, wanted) || !is_short_name(entry.name)) continue;
    if (best == nullptr || entry.name < best->name) best = &entry;
  }
  if (best == nullptr) return error::file_not_found;
  found.hostName = best->name;
  found.shortName = upper_ascii(best->name);
  found.isDirectory = best->isDirectory;
  return 0;
}

int DosView::look_up_plain_name(const std::string& hostDirectory, const std::string& wanted,
                                DosEntry& found) {
  constexpr int unsettled = -1;
  // Only a valid short name keeps its own name in a listing.
  if (!is_short_name(wanted)) return error::file_not_found;
  const std::string upper = upper_ascii(wanted);
  std::vector<std::size_t> letters;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    if (upper[i] >= 'A' && upper[i] <= 'Z') letters.push_back(i);
  }
  if (letters.size() > 16) return unsettled;
  const std::size_t variants = std::size_t{1} << letters.size();
  if (variants > tree_->lookups_cheaper_than_a_read(hostDirectory)) return unsettled;
  const auto spelled = [&](std::size_t lowerBits) {
    std::string variant = upper;
    for (std::size_t k = 0; k < letters.size(); ++k) {
      if ((lowerBits >> (letters.size() - 1 - k) & 1) != 0) variant[letters[k]] += 'a' - 'A';
    }
    return variant;
  };
  // An upper-case letter sorts before its lower-case one, so with the first letter as the
  // highest bit, counting up walks the case twins in byte order: the first in the view is the
  // one that has the plain name.
  bool caseSensitive = letters.empty();
  for (std::size_t lowerBits = 0; lowerBits < variants; ++lowerBits) {
    const std::string variant = spelled(lowerBits);
    const NameLookup lookup = tree_->look_up(hostDirectory, variant);
    if (lookup.outcome == NameLookup::Outcome::unknown) return unsettled;
    if (lookup.outcome == NameLookup::Outcome::absent) continue;
    if (!caseSensitive) {
      // A host that folds case finds every variant as one entry, under a spelling of its own
      // that only a read of the directory shows; so does a file linked under two cases.
      const NameLookup twin = tree_->look_up(hostDirectory, spelled(~lowerBits));
      if (twin.outcome == NameLookup::Outcome::unknown ||
          (twin.outcome != NameLookup::Outcome::absent && twin.identity == lookup.identity)) {
        return unsettled;
      }
      caseSensitive = true;
    }
    if (lookup.outcome != NameLookup::Outcome::entry) continue;
    found.hostName = variant;
    found.shortName = upper;
    found.isDirectory = lookup.isDirectory;
    return 0;
  }
  return error::file_not_found;
}

OpenOutcome DosView::open_for_reading(std::string_view path) {
  OpenOutcome outcome;
  // The check that the name still stands for what it did reads the directory anyway.
  const DosLocation location = locate(path, false);
  if (location.error != 0) {
    outcome.error = location.error == error::bad_file_name ? error::file_not_found : location.error;
    return outcome;
  }
  if (!stands_for_what_it_did(location)) {
    outcome.error = error::file_not_found;
    return outcome;
  }
  if (location.entry.isDirectory) {
    outcome.error = error::path_file_access_error;
    return outcome;
  }
  outcome = tree_->open_for_reading(location.host_path());
  if (outcome.file) outcome.hostName = location.entry.hostName;
  const auto kept = listings_.find(location.hostDirectory);
  if (outcome.file && location.hostDirectory.empty() && kept != listings_.end()) {
    lastOpened_ = FolderNote{kept->second.stamp, location.entry.shortName, location.entry.hostName};
  } else {
    lastOpened_.reset();
  }
  return outcome;
}

void DosView::for_each_listed_name(std::string_view extension, const ListedName& take) {
  std::string hostDirectory;
  if (host_directory_of(std::string(1, drive) + ":" + currentDirectory_, hostDirectory) != 0) {
    return;
  }
  const auto first = firstListings_.find(hostDirectory);
  if (first == firstListings_.end()) return;
  const std::string wanted = upper_ascii(extension);
  // Worked out already for the first listing, or else, while the directory holds the same
  // names, those of the listing kept now, which the highlighted map's lookups work out anyway:
  // they are the same, and need no room of their own.
  const std::vector<DosEntry>* entries = nullptr;
  const auto kept = listings_.find(hostDirectory);
  if (!first->second.byExtension.contains(wanted) && kept != listings_.end() &&
      same_names(first->second, kept->second.hostEntries)) {
    entries = &entries_with_extension(kept->second, wanted);
  } else {
    entries = &entries_with_extension(first->second, wanted);
  }
  for (const DosEntry& entry : *entries) {
    take(entry.shortName, entry.hostName);
  }
}

void DosView::keep_after_own_change(KeptListing& listing, const DirectoryStamp& stamp) {
  listing.stamp = stamp;
  listing.namesAssigned = false;
  listing.entries.clear();
  listing.byExtension.clear();
}

bool DosView::kept_listing_current(const std::string& hostDirectory) {
  const auto kept = listings_.find(hostDirectory);
  DirectoryStamp now;
  return kept != listings_.end() && tree_->directory_stamp(hostDirectory, now) &&
         now == kept->second.stamp;
}

int DosView::create_file(const std::string& hostDirectory, const std::string& hostName) {
  // Only a listing that still holds what the directory held can take in the change; one that
  // another program's change has overtaken is read again.
  const bool current = kept_listing_current(hostDirectory);
  const int stream = tree_->create_file(hostDirectory + hostName);
  // The new file joins the kept listing of its directory, with the directory's new stamp,
  // rather than the directory being read again. Out of memory for that, the file is made all
  // the same and handed back, and the listing forgotten.
  try {
    const auto kept = listings_.find(hostDirectory);
    DirectoryStamp stamp;
    if (stream >= 0 && current && !hostName.empty() && hostName[0] != '.' &&
        tree_->directory_stamp(hostDirectory, stamp)) {
      kept->second.hostEntries.push_back({hostName, false, 0, 0});
      keep_after_own_change(kept->second, stamp);
      return stream;
    }
  } catch (const std::bad_alloc&) {
  }
  forget_listings();
  return stream;
}

int DosView::open_existing_file(const std::string& hostPath, bool forOutput, bool append) {
  return tree_->open_existing_file(hostPath, forOutput, append);
}

FolderChange DosView::remove_file(const std::string& hostDirectory, const std::string& hostName) {
  const FolderChange change = tree_->remove_file(hostDirectory, hostName);
  forget_listings();
  return change;
}

FolderChange DosView::rename_entry(const std::string& hostDirectory, const std::string& oldName,
                                   const std::string& newName, bool isDirectory) {
  const bool current = kept_listing_current(hostDirectory);
  const FolderChange change = tree_->rename_entry(hostDirectory, oldName, newName, isDirectory);
  // A renamed file keeps its place in the kept listing of its directory under its new name,
  // with the directory's new stamp, rather than the directory being read again. A directory
  // takes the paths beneath it along: that forgets every listing.
  const auto kept = listings_.find(hostDirectory);
  HostEntry* renamed = nullptr;
  if (change == FolderChange::done && !isDirectory && current && !newName.empty() &&
      newName[0] != '.') {
    for (HostEntry& entry : kept->second.hostEntries) {
      if (entry.name == oldName) {
        renamed = &entry;
        break;
      }
    }
  }
  // Out of memory for that, the change stands all the same, and the listing is forgotten.
  try {
    DirectoryStamp stamp;
    if (renamed != nullptr && tree_->directory_stamp(hostDirectory, stamp)) {
      renamed->name = newName;
      keep_after_own_change(kept->second, stamp);
      // What a name stood for before may have changed.
      lastOpened_.reset();
      note_.reset();
      return change;
    }
  } catch (const std::bad_alloc&) {
  }
  forget_listings();
  return change;
}

}  // namespace mapbrowser

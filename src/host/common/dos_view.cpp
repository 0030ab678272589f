// The DOS-style drive over the map folder: listing host directories under their 8.3 names,
// finding the host entry of a normalised path, and opening it for reading.
#include "host/common/dos_view.h"

#include <algorithm>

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

// The entries under their 8.3 names, in the order of those names.
std::vector<DosEntry> with_short_names(const std::vector<HostEntry>& found) {
  std::vector<std::string> hostNames;
  hostNames.reserve(found.size());
  for (const HostEntry& entry : found) hostNames.push_back(entry.name);
  std::vector<std::string> shortNames = assign_short_names(hostNames);
  std::vector<DosEntry> entries(found.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    entries[i].shortName = std::move(shortNames[i]);
    entries[i].hostName = found[i].name;
    entries[i].isDirectory = found[i].isDirectory;
    entries[i].size = found[i].size;
    entries[i].modified = found[i].modified;
  }
  std::sort(entries.begin(), entries.end(),
            [](const DosEntry& a, const DosEntry& b) { return a.shortName < b.shortName; });
  return entries;
}

bool same_names(const std::vector<HostEntry>& a, const std::vector<HostEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const HostEntry& x, const HostEntry& y) { return x.name == y.name; });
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
}

const std::vector<DosEntry>* DosView::listing(const std::string& hostDirectory) {
  KeptListing* kept = kept_directory(hostDirectory);
  if (kept == nullptr) return nullptr;
  assign_names(*kept);
  return &kept->entries;
}

bool DosView::stands_for_what_it_did(const DosLocation& location) {
  const KeptListing* current = kept_directory(location.hostDirectory);
  if (current == nullptr) return true;
  const auto [first, isFirst] = firstListings_.try_emplace(location.hostDirectory, *current);
  if (isFirst || same_names(first->second.hostEntries, current->hostEntries)) return true;
  assign_names(first->second);
  const DosEntry* then = find_entry(first->second.entries, location.shortName);
  // A name that was not there at first is new: it stands for what it stands for now.
  return then == nullptr || then->hostName == location.entry.hostName;
}

int DosView::list_host_directory(const std::string& hostDirectory, std::vector<DosEntry>& entries,
                                 bool withDetails) {
  entries.clear();
  if (!withDetails) {
    const std::vector<DosEntry>* kept = listing(hostDirectory);
    if (kept == nullptr) return error::path_not_found;
    entries = *kept;
    return 0;
  }
  std::vector<HostEntry> found;
  if (!tree_->read_directory(hostDirectory, true, found)) return error::path_not_found;
  entries = with_short_names(found);
  return 0;
}

int DosView::descend(const std::vector<std::string_view>& components, std::string& hostDirectory) {
  hostDirectory.clear();
  for (std::string_view component : components) {
    const std::vector<DosEntry>* entries = listing(hostDirectory);
    if (entries == nullptr) return error::path_not_found;
    const DosEntry* entry = find_entry(*entries, component);
    if (entry == nullptr || !entry->isDirectory) return error::path_not_found;
    hostDirectory += entry->hostName + "/";
  }
  return 0;
}

int DosView::list(std::string_view directoryPath, std::vector<DosEntry>& entries,
                  bool withDetails) {
  entries.clear();
  char driveLetter = 0;
  std::vector<std::string_view> components;
  if (!split_path(directoryPath, driveLetter, components)) return error::bad_file_name;
  if (driveLetter != drive) return error::device_unavailable;
  std::string hostDirectory;
  if (const int failure = descend(components, hostDirectory); failure != 0) return failure;
  return list_host_directory(hostDirectory, entries, withDetails);
}

DosLocation DosView::locate(std::string_view path) {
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
    location.error = find_plain_name(location.hostDirectory, wanted, location.entry);
    return location;
  }
  const std::vector<DosEntry>* entries = listing(location.hostDirectory);
  if (entries == nullptr) {
    location.error = error::path_not_found;
    return location;
  }
  if (const DosEntry* entry = find_entry(*entries, wanted)) {
    location.entry = *entry;
  } else {
    location.error = error::file_not_found;
  }
  return location;
}

int DosView::find_plain_name(const std::string& hostDirectory, const std::string& wanted,
                             DosEntry& found) {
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

OpenOutcome DosView::open_for_reading(std::string_view path) {
  OpenOutcome outcome;
  const DosLocation location = locate(path);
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
  return outcome;
}

int DosView::create_file(const std::string& hostPath) {
  const int stream = tree_->create_file(hostPath);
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
  const FolderChange change = tree_->rename_entry(hostDirectory, oldName, newName, isDirectory);
  forget_listings();
  return change;
}

}  // namespace mapbrowser

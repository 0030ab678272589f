// The DOS-style drive over the map folder: listing host directories under their 8.3 names,
// finding the host entry of a normalised path, and opening it for reading.
#include "host/common/dos_folder_view.h"

#include <algorithm>
#include <new>
#include <optional>

#include "console/error_codes.h"
#include "host/common/dos_names.h"
#include "host/common/text_beside.h"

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

}  // namespace

DosFolderView::DosFolderView(std::unique_ptr<HostTree> tree)
    : tree_(std::move(tree)), listings_(*tree_) {}

bool DosFolderView::current_directory(char driveLetter, std::string& directory) {
  if (driveLetter != drive || !tree_->root_exists()) return false;
  directory = currentDirectory_;
  return true;
}

NormalisedName DosFolderView::normalise(std::string_view name) {
  return normalise_file_name(
      name, drive,
      [this](char letter, std::string& directory) { return current_directory(letter, directory); },
      NameCut::each_part);
}

bool DosFolderView::stands_for_what_it_did(const DosLocation& location) {
  const KeptListing* current = listings_.current(location.hostDirectory);
  if (current == nullptr) return true;
  bool isFirst = false;
  FirstListing& first = listings_.first_or_keep(location.hostDirectory, *current, isFirst);
  if (isFirst || first.same_names(current->host_entries())) return true;
  const DosEntry* then = first.find(location.shortName);
  // A name that was not there at first is new: it stands for what it stands for now.
  return then == nullptr || then->hostName == location.entry.hostName;
}

int DosFolderView::descend(const std::vector<std::string_view>& components,
                           std::string& hostDirectory) {
  hostDirectory.clear();
  for (std::string_view component : components) {
    KeptListing* kept = listings_.current(hostDirectory);
    if (kept == nullptr) return error::path_not_found;
    const DosEntry* entry = kept->find(component);
    if (entry == nullptr || !entry->isDirectory) return error::path_not_found;
    hostDirectory += entry->hostName + "/";
  }
  return 0;
}

int DosFolderView::host_directory_of(std::string_view directoryPath, std::string& hostDirectory) {
  char driveLetter = 0;
  std::vector<std::string_view> components;
  if (!split_path(directoryPath, driveLetter, components)) return error::bad_file_name;
  if (driveLetter != drive) return error::device_unavailable;
  return descend(components, hostDirectory);
}

int DosFolderView::list(std::string_view directoryPath, std::vector<DosEntry>& entries,
                        bool withDetails, const std::optional<std::string>& extension) {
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

const std::vector<DosEntry>* DosFolderView::kept_list(std::string_view directoryPath,
                                                      const std::optional<std::string>& extension,
                                                      int& failure) {
  std::string hostDirectory;
  failure = host_directory_of(directoryPath, hostDirectory);
  if (failure != 0) return nullptr;
  KeptListing* kept = listings_.current(hostDirectory);
  if (kept == nullptr) {
    failure = error::path_not_found;
    return nullptr;
  }
  if (extension) return &kept->entries_with_extension(*extension);
  return &kept->entries();
}

DosLocation DosFolderView::locate(std::string_view path) {
  return locate(path, true);
}

DosLocation DosFolderView::locate(std::string_view path, bool directLookups) {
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
  KeptListing* kept = listings_.current(location.hostDirectory);
  if (kept == nullptr) {
    location.error = error::path_not_found;
    return location;
  }
  if (const DosEntry* entry = kept->find(wanted)) {
    location.entry = *entry;
  } else {
    location.error = error::file_not_found;
  }
  return location;
}

std::optional<DosEntry> DosFolderView::entry_named(const std::string& hostDirectory,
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
  KeptListing* kept = listings_.current(hostDirectory);
  if (kept == nullptr) return std::nullopt;
  for (const DosEntry& entry : kept->entries_with_extension(upper_ascii(extension_of(shortName)))) {
    if (equal_ignoring_case(entry.shortName, shortName)) return entry;
  }
  return std::nullopt;
}

std::optional<DosEntry> DosFolderView::exact_entry(const std::string& hostDirectory,
                                                   const std::string& hostName) {
  const NameLookup lookup = tree_->look_up(hostDirectory, hostName);
  if (lookup.outcome != NameLookup::Outcome::entry) return std::nullopt;
  DosEntry entry;
  entry.shortName = upper_ascii(hostName);
  entry.hostName = hostName;
  entry.isDirectory = lookup.isDirectory;
  return entry;
}

std::optional<DosEntry> DosFolderView::noted_entry() {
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

int DosFolderView::find_plain_name(const std::string& hostDirectory, const std::string& wanted,
                                   DosEntry& found, bool directLookups) {
  if (directLookups && listings_.kept(hostDirectory) == nullptr) {
    if (const int settled = look_up_plain_name(hostDirectory, wanted, found); settled >= 0) {
      return settled;
    }
  }
  KeptListing* kept = listings_.current(hostDirectory);
  if (kept == nullptr) return error::path_not_found;
  if (kept->names_assigned()) {
    const DosEntry* entry = find_entry(kept->entries(), wanted);
    if (entry == nullptr) return error::file_not_found;
    found = *entry;
    return 0;
  }
  // Of host names that differ only in case, the first in byte order has the plain name.
  const HostEntry* best = nullptr;
  for (const HostEntry& entry : kept->host_entries()) {
    if (!equal_ignoring_case(entry.name, wanted) || !is_short_name(entry.name)) continue;
    if (best == nullptr || entry.name < best->name) best = &entry;
  }
  if (best == nullptr) return error::file_not_found;
  found.hostName = best->name;
  found.shortName = upper_ascii(best->name);
  found.isDirectory = best->isDirectory;
  return 0;
}

int DosFolderView::look_up_plain_name(const std::string& hostDirectory, const std::string& wanted,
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

OpenOutcome DosFolderView::open_for_reading(std::string_view path) {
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
  const KeptListing* kept = listings_.kept(location.hostDirectory);
  if (outcome.file && location.hostDirectory.empty() && kept != nullptr) {
    lastOpened_ = FolderNote{kept->stamp(), location.entry.shortName, location.entry.hostName};
  } else {
    lastOpened_.reset();
  }
  return outcome;
}

const std::vector<DosEntry>* DosFolderView::listed_entries(std::string_view extension,
                                                           std::string& hostDirectory) {
  if (host_directory_of(std::string(1, drive) + ":" + currentDirectory_, hostDirectory) != 0) {
    return nullptr;
  }
  FirstListing* const first = listings_.first(hostDirectory);
  if (first == nullptr) return nullptr;
  const std::string wanted = upper_ascii(extension);
  // Worked out already for the first listing, or else, while the directory holds the same
  // names, those of the listing kept now, which the highlighted map's lookups work out anyway:
  // they are the same, and need no room of their own.
  KeptListing* const kept = listings_.kept(hostDirectory);
  if (!first->has_extension_worked_out(wanted) && kept != nullptr &&
      first->same_names(kept->host_entries())) {
    return &kept->entries_with_extension(wanted);
  }
  return &first->entries_with_extension(wanted);
}

void DosFolderView::for_each_listed_name(std::string_view extension, const ListedName& take) {
  std::string hostDirectory;
  const std::vector<DosEntry>* const entries = listed_entries(extension, hostDirectory);
  if (entries == nullptr) return;
  for (const DosEntry& entry : *entries) take(entry.shortName, entry.hostName);
}

void DosFolderView::for_each_listed_file(std::string_view extension, const ListedFile& take) {
  std::string hostDirectory;
  const std::vector<DosEntry>* const entries = listed_entries(extension, hostDirectory);
  if (entries == nullptr) return;
  if (tree_->reads_give_details()) {
    for (const DosEntry& entry : *entries) take(entry.shortName, entry.size, entry.modified);
    return;
  }
  std::vector<const std::string*> names;
  names.reserve(entries->size());
  for (const DosEntry& entry : *entries) names.push_back(&entry.hostName);
  std::vector<HostTree::FileDetails> details(entries->size());
  tree_->fill_in_details(hostDirectory, names, details);
  for (std::size_t i = 0; i < entries->size(); ++i) {
    if (details[i].size >= 0) take((*entries)[i].shortName, details[i].size, details[i].modified);
  }
}

OpenOutcome DosFolderView::open_text_beside(std::string_view mapHostName) {
  std::string hostDirectory;
  if (host_directory_of(std::string(1, drive) + ":" + currentDirectory_, hostDirectory) != 0) {
    return {};
  }
  const KeptListing* const kept = listings_.kept(hostDirectory);
  if (kept == nullptr) return {};
  const std::vector<HostEntry>& entries = kept->host_entries();
  const std::optional<std::size_t> text = find_text_beside(mapHostName, entries);
  if (!text) return {};
  const std::string& hostName = entries[*text].name;
  // The host opens only a plain file of the folder: a FIFO, a device or a link out is refused.
  OpenOutcome outcome = tree_->open_for_reading(hostDirectory + hostName);
  if (outcome.file) outcome.hostName = hostName;
  return outcome;
}

void DosFolderView::for_each_text_beside(std::string_view extension, const TextBeside& take) {
  std::string hostDirectory;
  if (host_directory_of(std::string(1, drive) + ":" + currentDirectory_, hostDirectory) != 0) {
    return;
  }
  const KeptListing* const kept = listings_.current(hostDirectory);
  if (kept == nullptr) return;
  const std::vector<HostEntry>& entries = kept->host_entries();
  const TextsBeside texts(entries);
  for_each_listed_name(extension, [&](std::string_view shortName, std::string_view hostName) {
    const std::optional<std::size_t> text = texts.find(hostName);
    if (!text) return;
    OpenOutcome opened = tree_->open_for_reading(hostDirectory + entries[*text].name);
    if (!opened.file) return;
    take(shortName, *opened.file);
    opened.file->close();
  });
}

int DosFolderView::create_file(const std::string& hostDirectory, const std::string& hostName) {
  // Only a listing that still holds what the directory held can take in the change; one that
  // another program's change has overtaken is read again.
  const bool current = listings_.current_before_change(hostDirectory);
  const int stream = tree_->create_file(hostDirectory + hostName);
  // The new file joins the kept listing of its directory, with the directory's new stamp,
  // rather than the directory being read again. Out of memory for that, the file is made all
  // the same and handed back, and the listing forgotten.
  try {
    if (stream >= 0 && current && !hostName.empty() && hostName[0] != '.' &&
        listings_.take_new_file(hostDirectory, hostName)) {
      return stream;
    }
  } catch (const std::bad_alloc&) {
  }
  forget_listings();
  return stream;
}

int DosFolderView::open_existing_file(const std::string& hostPath, bool forOutput, bool append) {
  return tree_->open_existing_file(hostPath, forOutput, append);
}

FolderChange DosFolderView::remove_file(const std::string& hostDirectory,
                                        const std::string& hostName) {
  const FolderChange change = tree_->remove_file(hostDirectory, hostName);
  forget_listings();
  return change;
}

FolderChange DosFolderView::rename_entry(const std::string& hostDirectory,
                                         const std::string& oldName, const std::string& newName,
                                         bool isDirectory) {
  const bool current = listings_.current_before_change(hostDirectory);
  const FolderChange change = tree_->rename_entry(hostDirectory, oldName, newName, isDirectory);
  // A renamed file keeps its place in the kept listing of its directory under its new name,
  // with the directory's new stamp, rather than the directory being read again. A directory
  // takes the paths beneath it along: that forgets every listing. Out of memory for that, the
  // change stands all the same, and the listing is forgotten.
  try {
    if (change == FolderChange::done && !isDirectory && current && !newName.empty() &&
        newName[0] != '.' && listings_.take_renamed_file(hostDirectory, oldName, newName)) {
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

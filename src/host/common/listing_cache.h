// What a folder view keeps of its host directories between one question and the next: each
// directory's listing while the directory keeps its stamp, with the 8.3 names worked out of it
// as they are asked for; the changes that the view makes itself, taken into the listing rather
// than read again; and the first listing of each directory in which a file was opened, kept for
// good, which tells what a name stood for then.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/common/host_tree.h"

namespace mapbrowser {

struct DosEntry {
  std::string shortName;  // "E1L1.MAP", or an alias such as "MY_B~K2Q.MAP"
  std::string hostName;   // the real name in its host directory
  bool isDirectory = false;
  std::int64_t size = 0;      // filled in when details are asked for
  std::int64_t modified = 0;  // seconds since the epoch, likewise
};

// The entries under their 8.3 names, in the order of those names; with `extension`, only the
// entries whose 8.3 names have it. The names that can end in an extension contest only among
// themselves: worked out alone, they get the names they would get among all.
std::vector<DosEntry> with_short_names(const std::vector<HostEntry>& found,
                                       const std::optional<std::string>& extension = {});
// A directory entry's name is blank-padded to 8 + 3, so trailing blanks of the name and of the
// extension never tell two names apart: "AB      .   " is AB, "A.B  " is A.B.
std::string without_padding(std::string_view shortName);
// The entry of this 8.3 name (padded or not, any case) among these.
const DosEntry* find_entry(const std::vector<DosEntry>& entries, std::string_view shortName);

// A directory's entries as last read, and their 8.3 names once they were asked for.
class KeptListing {
 public:
  KeptListing(const DirectoryStamp& stamp, std::vector<HostEntry> hostEntries)
      : stamp_(stamp), hostEntries_(std::move(hostEntries)) {}

  const DirectoryStamp& stamp() const { return stamp_; }
  // In the order the host read them, without details.
  const std::vector<HostEntry>& host_entries() const { return hostEntries_; }
  bool names_assigned() const { return namesAssigned_; }
  // Every entry, in the order of their 8.3 names.
  const std::vector<DosEntry>& entries();
  // The entries whose 8.3 names have this extension, in their order: worked out alone while
  // the rest are not needed.
  const std::vector<DosEntry>& entries_with_extension(const std::string& extension);
  // The entry of this 8.3 name (padded or not, any case).
  const DosEntry* find(std::string_view shortName);

  // Where this host name stands among the host entries; none when the listing lacks it.
  std::optional<std::size_t> place_of(const std::string& hostName) const;
  // A change that the view has just made itself, taken in as of the directory's new stamp,
  // the 8.3 names to be worked out again: a new file joins the entries, a renamed one keeps
  // its place under its new name.
  void add_file(const DirectoryStamp& stamp, const std::string& hostName);
  void rename_file(const DirectoryStamp& stamp, std::size_t place, const std::string& newName);

 private:
  void keep_after_own_change(const DirectoryStamp& stamp);

  DirectoryStamp stamp_;
  std::vector<HostEntry> hostEntries_;
  bool namesAssigned_ = false;
  std::vector<DosEntry> entries_;
  std::map<std::string, std::vector<DosEntry>> byExtension_;
};

// A directory as it was when a file in it was first opened for reading, kept for good: its host
// names alone, one after another and each ended by a zero, which takes a third of a kept
// listing's room in a big folder; and the 8.3 names of the extensions asked for since.
class FirstListing {
 public:
  explicit FirstListing(const std::vector<HostEntry>& entries);

  // Whether the directory holds these names, in this order, as it did then.
  bool same_names(const std::vector<HostEntry>& now) const;
  bool has_extension_worked_out(const std::string& extension) const {
    return byExtension_.contains(extension);
  }
  const std::vector<DosEntry>& entries_with_extension(const std::string& extension);
  // The entry that this 8.3 name had then, if it had one.
  const DosEntry* find(std::string_view shortName);

 private:
  std::string names_;
  std::map<std::string, std::vector<DosEntry>> byExtension_;
};

class ListingCache {
 public:
  explicit ListingCache(HostTree& tree) : tree_(tree) {}
  ListingCache(const ListingCache&) = delete;
  ListingCache& operator=(const ListingCache&) = delete;

  // The kept listing of a host directory ("" or "sub/dir/"), read again when the directory's
  // stamp has changed; null when it cannot be read.
  KeptListing* current(const std::string& hostDirectory);
  // The kept listing as it is, never read; null when there is none.
  KeptListing* kept(const std::string& hostDirectory);
  // Whoever changes the folder, or lets a command change it, forgets the kept listings, since
  // a change within one clock tick leaves the stamp as it was. The first listings stay.
  void forget() { listings_.clear(); }

  // The first listing of a directory; null when none was kept.
  FirstListing* first(const std::string& hostDirectory);
  // The same, kept from its current listing when there is none yet (`isNew` then).
  FirstListing& first_or_keep(const std::string& hostDirectory, const KeptListing& current,
                              bool& isNew);

  // Whether the directory still has the stamp of its kept listing: asked before a change of the
  // view's own, which the listing can then take in.
  bool current_before_change(const std::string& hostDirectory);
  // A plain file that the view has just made joins the kept listing of its directory, current
  // before the change, with the directory's new stamp. False when there is no new stamp.
  bool take_new_file(const std::string& hostDirectory, const std::string& hostName);
  // A file that the view has just renamed keeps its place in the kept listing of its
  // directory, current before the change, under its new name. False when the listing does not
  // hold it or there is no new stamp.
  bool take_renamed_file(const std::string& hostDirectory, const std::string& oldName,
                         const std::string& newName);

 private:
  HostTree& tree_;
  std::map<std::string, KeptListing> listings_;
  std::map<std::string, FirstListing> firstListings_;
};

}  // namespace mapbrowser

// The map folder as a DOS-style drive C: its root and current directory is the host directory
// the program started in, every entry shows under its one 8.3 name, and a normalised path opens
// the host entry of that name. Nothing outside the root can be named. The same on every
// platform: only the host tree underneath is the platform's, so a folder moved between two
// systems lists the same way on both.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/folder_note.h"
#include "host/common/host_tree.h"
#include "host/common/listing_cache.h"
#include "system/folder_view.h"
#include "system/name_normalisation.h"

namespace mapbrowser {

// Where a normalised path leads: the host directory that holds (or would hold) its last
// component, and the entry when there is one.
struct DosLocation {
  int error = 0;  // 0 when the entry exists; 53 when only the directory does; 64, 68, 76
  std::string hostDirectory;  // relative to the root: "" or "sub/dir/"
  std::string shortName;      // the last component as given
  DosEntry entry;             // valid when error is 0

  std::string host_path() const { return hostDirectory + entry.hostName; }
};

class DosFolderView : public FolderView {
 public:
  static constexpr char drive = 'C';

  // The host tree whose root is the root of drive C:. When the root cannot be opened, every
  // name is in a missing directory (76).
  explicit DosFolderView(std::unique_ptr<HostTree> tree);
  DosFolderView(const DosFolderView&) = delete;
  DosFolderView& operator=(const DosFolderView&) = delete;

  // A name keeps the meaning it had when this view first opened a file in its directory (the
  // browser opens the list as soon as it is written, so that is the moment of the listing):
  // once the folder has changed, a name that has come to stand for another host file is not
  // found (53), never opened as the other file.
  OpenOutcome open_for_reading(std::string_view path) override;
  bool current_directory(char driveLetter, std::string& directory) override;
  char current_drive() override { return drive; }
  // The current directory from the root, "\" or "\SUB\", as CD sets it; names that are not
  // given from the root are taken from it.
  void set_current_directory(std::string directory) { currentDirectory_ = std::move(directory); }
  const std::string& current_directory_from_root() const { return currentDirectory_; }

  // A DOS-style name as typed to a command, turned into a path of this drive: each part of a
  // longer name cut to 8 and 3, as DOS commands cut it.
  NormalisedName normalise(std::string_view name);

  // The visible entries of a directory given as a normalised path ("C:\" or "C:\SUB"), in the
  // order of their 8.3 names; with `extension`, only those whose 8.3 name has that extension
  // (upper case, "" for none), which are all that is worked out. Returns 0, 68 for another
  // drive or 76 for a missing directory.
  int list(std::string_view directoryPath, std::vector<DosEntry>& entries, bool withDetails = false,
           const std::optional<std::string>& extension = std::nullopt);
  // The same listing without details, as the view keeps it, with no copy: good until the view
  // next lists, reads or changes the folder. Null when there is none, with the error in
  // `failure`.
  const std::vector<DosEntry>* kept_list(std::string_view directoryPath,
                                         const std::optional<std::string>& extension, int& failure);

  DosLocation locate(std::string_view path);

  // The entry of a host directory ("" or "sub/dir/") whose 8.3 name is `shortName` (any case,
  // no padding), as a listing of the directory shows it. A name without a "~" needs no alias
  // worked out: it can only be a host name's own.
  std::optional<DosEntry> entry_named(const std::string& hostDirectory, std::string_view shortName);

  // The entry of a host directory whose host name is exactly this one, by one look at that name
  // alone; none when the host cannot tell without a read.
  std::optional<DosEntry> exact_entry(const std::string& hostDirectory,
                                      const std::string& hostName);

  // Listings are kept while their directory looks unchanged (its stamp: on Linux the same
  // inode, modification and change times); whoever changes the folder, or lets a command change
  // it, forgets them, since a change within one clock tick leaves the stamp as it was.
  void forget_listings() override {
    listings_.forget();
    lastOpened_.reset();
    note_.reset();
  }

  // The browser's side of the folder note (folder_note.h), which the process starter hands a
  // launch's mapshell: the file of the root opened last, with the stamp under which its name
  // was found; none when there is none.
  const std::optional<FolderNote>& last_opened_note() const { return lastOpened_; }
  // The interpreter's side: entry_named takes the noted file for its name while the root keeps
  // the noted stamp. Until then a change that mapshell makes forgets it, as it does listings.
  void take_note(const FolderNote& note) { note_ = note; }

  void for_each_listed_name(std::string_view extension, const ListedName& take) override;
  // From the listing kept of the current directory, which the map's open has just checked:
  // never a read of the directory.
  OpenOutcome open_text_beside(std::string_view mapHostName) override;
  void for_each_listed_file(std::string_view extension, const ListedFile& take) override;
  // The texts found in the current listing of the directory, through an index of their names.
  void for_each_text_beside(std::string_view extension, const TextBeside& take) override;

  // The changes that mapshell makes to the folder (host_tree.h), at host paths from the root or
  // within a host directory ("" or "sub/dir/"); each forgets the kept listings, but for a new
  // file, which joins the kept listing of its directory, and a renamed file, which stays in it
  // under its new name.
  int create_file(const std::string& hostDirectory, const std::string& hostName);
  int open_existing_file(const std::string& hostPath, bool forOutput, bool append);
  FolderChange remove_file(const std::string& hostDirectory, const std::string& hostName);
  FolderChange rename_entry(const std::string& hostDirectory, const std::string& oldName,
                            const std::string& newName, bool isDirectory);
  bool is_program_file(const std::string& hostPath, bool isBatch) {
    return tree_->is_program_file(hostPath, isBatch);
  }

  // The root as an absolute host path, for starting programs in it.
  const std::string& root_path() const { return tree_->root_path(); }
  // A host path of the folder ("sub/SW.EXE", "sub/") as an absolute one.
  std::string absolute_path(const std::string& hostPath) const {
    return tree_->absolute_path(hostPath);
  }

 private:
  // The host directory of a directory's normalised path; 0, or the error of `list`.
  int host_directory_of(std::string_view directoryPath, std::string& hostDirectory);
  // The entry whose own host name is this plain 8.3 name, ignoring case; 0, 53 or 76. With
  // `directLookups`, the host is asked for the name's case variants where that settles it
  // more cheaply than a read of the directory.
  int find_plain_name(const std::string& hostDirectory, const std::string& wanted, DosEntry& found,
                      bool directLookups = true);
  // The same by looking up the case variants one by one; -1 when they cannot settle it.
  int look_up_plain_name(const std::string& hostDirectory, const std::string& wanted,
                         DosEntry& found);
  DosLocation locate(std::string_view path, bool directLookups);

  // Whether the located name leads to the host entry that it led to in the first listing.
  bool stands_for_what_it_did(const DosLocation& location);
  // The noted file as an entry of the root, when one look confirms that the listing could give
  // its name (folder_note.h).
  std::optional<DosEntry> noted_entry();
  // The entries that for_each_listed_name gives, and their host directory; null when the view
  // keeps no listing of the current directory.
  const std::vector<DosEntry>* listed_entries(std::string_view extension,
                                              std::string& hostDirectory);
  // Follows directory components from the root; returns 0 or 76.
  int descend(const std::vector<std::string_view>& components, std::string& hostDirectory);

  std::unique_ptr<HostTree> tree_;
  ListingCache listings_;
  std::string currentDirectory_ = "\\";
  std::optional<FolderNote> lastOpened_;
  std::optional<FolderNote> note_;
};

// The view of this platform's map folder over its own host tree. Inline, so that it is made where
// the system back end that defines open_host_tree is linked.
inline std::unique_ptr<DosFolderView> open_folder_view(const std::string& rootPath) {
  return std::make_unique<DosFolderView>(open_host_tree(rootPath));
}

}  // namespace mapbrowser

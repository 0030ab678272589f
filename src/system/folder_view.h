// The folder view as the file services see it: the DOS-style view of the map folder opens a
// normalised name ("C:\E1L1.MAP") for reading. The host implements it; tests may replace it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace mapbrowser {

// A file open for reading. Failures are error numbers (70 locked, 75 refused, 57 other).
class OpenFile {
 public:
  virtual ~OpenFile() = default;
  // Bytes read into `buffer`, 0 at the end of the file, or -1 with `error` set.
  virtual long read(char* buffer, std::size_t size, int& error) = 0;
  // Like read, from `offset` and without moving the place that read goes on from.
  virtual long read_at(std::int64_t offset, char* buffer, std::size_t size, int& error) = 0;
  virtual std::int64_t length() = 0;
  // 0, or the error number of a refused close.
  virtual int close() = 0;
};

struct OpenOutcome {
  std::unique_ptr<OpenFile> file;  // set when the open worked
  int error = 0;                   // else the error number: 53, 68, 70, 75, 76, ...
  // The name the folder holds the file under, behind its 8.3 name or alias: the host's own
  // bytes on Linux, UTF-8 on Windows.
  std::string hostName;
};

class FolderView {
 public:
  virtual ~FolderView() = default;

  // `path` is normalised: drive letter, ":", then "\"-separated upper-case 8.3 components.
  virtual OpenOutcome open_for_reading(std::string_view path) = 0;

  // The current directory of a drive, from its root, ending with "\" ("\" at the root);
  // false when the drive has none that can be read (error 68).
  virtual bool current_directory(char driveLetter, std::string& directory) = 0;

  virtual char current_drive() = 0;

  // A command may have changed the folder: whatever the view keeps of it is stale.
  virtual void forget_listings() {}

  // Each file of the current directory whose 8.3 name has this extension (upper case), with
  // the name the folder holds it under (as OpenOutcome::hostName), as the directory was when a
  // file in it was first opened for reading: from what the view keeps, never read again.
  // Nothing when it keeps no such listing.
  using ListedName = std::function<void(std::string_view shortName, std::string_view hostName)>;
  virtual void for_each_listed_name(std::string_view extension, const ListedName& take) {
    static_cast<void>(extension);
    static_cast<void>(take);
  }

  // The text file beside a map of the current directory that the folder holds as `mapHostName`:
  // the same name with ".txt" for ".map", in any case, found in what the view keeps of the
  // listing, opened for reading. Null when there is none that is a plain file of the folder and
  // can be opened: never an error.
  virtual OpenOutcome open_text_beside(std::string_view mapHostName) {
    static_cast<void>(mapHostName);
    return {};
  }
  // The same for every listed file of this extension (as for_each_listed_name gives them) that
  // has a text beside it: its 8.3 name and the text, open for reading until `take` returns.
  // Texts that cannot be opened are left out.
  using TextBeside = std::function<void(std::string_view shortName, OpenFile& text)>;
  virtual void for_each_text_beside(std::string_view extension, const TextBeside& take) {
    static_cast<void>(extension);
    static_cast<void>(take);
  }

  // The size in bytes and the modification time (seconds since 1970) of each file that
  // for_each_listed_name gives: from the same listing where it holds them, else by one look at
  // each file's name, never by another read of the directory. A file that cannot be looked at
  // any more is left out.
  using ListedFile =
      std::function<void(std::string_view shortName, std::int64_t size, std::int64_t modified)>;
  virtual void for_each_listed_file(std::string_view extension, const ListedFile& take) {
    static_cast<void>(extension);
    static_cast<void>(take);
  }
};

}  // namespace mapbrowser

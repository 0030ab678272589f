// The text file beside the highlighted map, read when the highlight lands on the map, as its
// header is: at most its first 64 KB, with the title and author its first lines name. A text
// that cannot be read is no text; nothing here stops the run or reports an error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "browser/author_text.h"
#include "system/folder_view.h"

namespace mapbrowser {

class MapText {
 public:
  static constexpr std::size_t read_limit = 64 * 1024;

  // The text beside the map that the folder holds as `mapHostName`.
  void read(FolderView& folder, std::string_view mapHostName);
  // No map highlighted, or one without a text.
  void clear();

  bool present() const { return !fileName_.empty(); }
  // The name the folder holds the text under; empty when there is none.
  const std::string& file_name() const { return fileName_; }
  // Its first bytes, up to read_limit, as the file held them when read.
  const std::string& bytes() const { return bytes_; }
  // Those bytes as screen cells (author_text_cells), made on each call.
  std::string cells() const { return author_text_cells(bytes_); }
  const AuthorText& author() const { return author_; }

 private:
  std::string fileName_;
  std::string bytes_;
  AuthorText author_;
};

// At most `limit` bytes from the file's start; false when a read failed.
bool read_text_start(OpenFile& file, std::size_t limit, std::string& bytes);

}  // namespace mapbrowser

#include "browser/map_text.h"

namespace mapbrowser {

bool read_text_start(OpenFile& file, std::size_t limit, std::string& bytes) {
  bytes.resize(limit);
  std::size_t filled = 0;
  // Reads until the limit or the end: a file that grows or shrinks meanwhile gives what it held.
  while (filled < limit) {
    int error = 0;
    const long got = file.read(bytes.data() + filled, limit - filled, error);
    if (got < 0) {
      bytes.clear();
      return false;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return true;
}

void MapText::clear() {
  fileName_.clear();
  bytes_.clear();
  author_ = {};
}

void MapText::read(FolderView& folder, std::string_view mapHostName) {
  clear();
  OpenOutcome opened = folder.open_text_beside(mapHostName);
  if (!opened.file) return;
  const bool read = read_text_start(*opened.file, read_limit, bytes_);
  opened.file->close();
  if (!read) return;
  fileName_ = opened.hostName;
  author_ = parse_author_text(bytes_);
}

}  // namespace mapbrowser

#include "host/common/folder_note.h"

#include <charconv>

namespace mapbrowser {

// The stamp's parts in hex, the 8.3 name, then the host name, which may hold any byte but
// "/" and NUL: "1a:2b:...:E1L1.MAP:e1l1.map".
std::string write_folder_note(const FolderNote& note) {
  std::string text;
  for (const std::uint64_t part : note.stamp.parts) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, part, 16).ptr;
    text.append(digits, end);
    text += ':';
  }
  text += note.shortName;
  text += ':';
  text += note.hostName;
  return text;
}

std::optional<FolderNote> read_folder_note(std::string_view text) {
  FolderNote note;
  for (std::uint64_t& part : note.stamp.parts) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), part, 16);
    if (error != std::errc() || end == text.data() + text.size() || *end != ':') {
      return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  }
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) {
    return std::nullopt;
  }
  note.shortName = text.substr(0, colon);
  note.hostName = text.substr(colon + 1);
  // A name of the folder itself, never a way out of it.
  if (note.hostName.find('/') != std::string::npos || note.hostName == "." ||
      note.hostName == "..") {
    return std::nullopt;
  }
  return note;
}

}  // namespace mapbrowser

// Which file of a directory is the text beside a map: the map's real name with ".txt" for
// ".map", letters in any case. Where the folder holds more than one such name (case twins on
// Linux), the one spelled most like the map's name is taken.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/common/host_tree.h"

namespace mapbrowser {

// The name spelled like the map's: its stem as it is, ".txt" in the case of the map's extension
// letter by letter ("Castle.Map" gives "Castle.Txt"); none for a name that does not end in
// ".map" in some case.
std::optional<std::string> text_name_beside(std::string_view mapHostName);

// Whether two names are one but for the case of their letters: ASCII's, and beyond it those
// that the find line folds (UTF-8).
bool same_name_ignoring_case(std::string_view a, std::string_view b);

// The place among `entries` of the text beside the map: of the plain files whose names are
// text_name_beside's in other case, first the one spelled exactly so, then one whose stem is
// spelled as the map's, then the first in byte order.
std::optional<std::size_t> find_text_beside(std::string_view mapHostName,
                                            const std::vector<HostEntry>& entries);

// The texts of a directory by the names they stand beside, for looking up every map at once:
// a sorted index of the ".txt" names, worked out once.
class TextsBeside {
 public:
  // `entries` must stay as they are while this is used.
  explicit TextsBeside(const std::vector<HostEntry>& entries);
  // As find_text_beside, without a pass over every entry.
  std::optional<std::size_t> find(std::string_view mapHostName) const;

 private:
  const std::vector<HostEntry>& entries_;
  // Each text's name in one case (its letters folded), with its place among the entries.
  std::vector<std::pair<std::string, std::size_t>> byName_;
};

}  // namespace mapbrowser

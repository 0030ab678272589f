// The names the find line looks through: each map's name as the list gave it and, where the
// folder holds the map under another name (an alias, a name in other case), that name too, in
// the order of the list and in the screen's character set, as keys are typed. Kept in lower
// case one after the other, so that each key's search through every map reads one block of
// memory and asks the folder nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mapbrowser {

class FindableNames {
 public:
  // The next map of the list; `realName` empty, or the listed name in other case, when the
  // folder holds it under the listed name.
  void add(std::string_view listedName, std::string_view realName);
  std::size_t size() const { return ends_.size(); }

  // Whether one of the map's names holds the text, ignoring the case of ASCII letters.
  bool matches(std::size_t map, std::string_view text) const;
  // The first map that matches, from `from` (itself included) a map at a time in the
  // direction of `step` (+1 or -1), round past either end; nothing when no map does. A `from`
  // beyond the last map starts from the first, or going back from the last.
  std::optional<std::size_t> find(std::string_view text, std::size_t from, int step) const;

 private:
  bool holds(std::size_t map, std::string_view lowerText) const;

  struct Ends {
    std::uint32_t listed;  // where the map's listed name ends in names_
    std::uint32_t real;    // where its real name ends (== listed: none kept)
  };
  std::string names_;
  std::vector<Ends> ends_;
};

}  // namespace mapbrowser

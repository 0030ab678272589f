// The names the find line looks through: each map's name as the list gave it and, where the
// folder holds the map under another name (an alias, a name in other case), that name too, in
// the order of the list and in the screen's character set, as keys are typed. Kept in lower
// case one after the other, so that each key's search through every map reads two blocks of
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
  // The next map of the list, under its name as listed.
  void add(std::string_view listedName);
  // The name the folder holds the map listed under `shortName` (any case) under, in UTF-8 as
  // the folder gives it: kept when it is not the listed name in other case. False when no map
  // is listed under that name.
  bool add_real_name(std::string_view shortName, std::string_view hostName);
  std::size_t size() const { return listedEnds_.size(); }

  // Whether one of the map's names holds the text, ignoring the case of ASCII letters.
  bool matches(std::size_t map, std::string_view text) const;
  // The first map that matches, from `from` (itself included) a map at a time in the
  // direction of `step` (+1 or -1), round past either end; nothing when no map does. A `from`
  // beyond the last map starts from the first, or going back from the last.
  std::optional<std::size_t> find(std::string_view text, std::size_t from, int step) const;

 private:
  std::string_view listed(std::size_t map) const;
  std::string_view real(std::size_t map) const;
  bool holds(std::size_t map, std::string_view lowerText) const;
  std::optional<std::size_t> listed_as(std::string_view lowerName);

  std::string listed_;                     // the listed names, one after the other
  std::vector<std::uint32_t> listedEnds_;  // where each map's listed name ends
  std::string real_;                       // the real names kept, in the order they came
  struct Span {
    std::uint32_t start = 0;
    std::uint32_t end = 0;  // == start: none kept
  };
  std::vector<Span> realSpans_;  // one a map
  // The maps in the order of their listed names, made when the first real name comes; the
  // list is in that order as a rule, so the map after the last one named is looked at first.
  std::vector<std::uint32_t> byName_;
  std::size_t nextNamed_ = 0;
};

}  // namespace mapbrowser

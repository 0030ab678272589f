// The names the find line looks through: each map's name as the list gave it and, where the
// folder holds the map under another name (an alias, a name in other case), that name too, in
// the order of the list; and the title and author that the text beside it names. Kept as find
// characters (typed_character) in lower case, in UTF-8, one after the other, so that each key's
// search through every map reads two blocks of memory and asks the folder nothing, and a letter the
// screen's set lacks is found as typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/author_text.h"

namespace mapbrowser {

// A key as the find line takes it: a byte below 128 as itself, a byte of the PC set above as
// its glyph's Unicode character, a key that carries a character the set lacks (its UTF-8
// bytes) as that character; 0 for any other key (an extended one), which types nothing. A
// name's character is taken the same way, through its byte where the set has one, so that it
// is found by the key that types it.
char32_t typed_character(std::string_view key);

class FindableNames {
 public:
  // The next map of the list, under its name as listed.
  void add(std::string_view listedName);
  // The name the folder holds the map listed under `shortName` (any case) under, in UTF-8 as
  // the folder gives it: kept when it is not the listed name in other case. False when no map
  // is listed under that name.
  bool add_real_name(std::string_view shortName, std::string_view hostName);
  // The title and author that the text beside the map listed under `shortName` names (screen
  // cells), searched as its names are. False when no map is listed under that name.
  bool add_author_text(std::string_view shortName, const AuthorText& author);
  std::size_t size() const { return listedEnds_.size(); }

  // Whether one of the map's names, or its title or author, holds the typed text, ignoring the
  // case of letters.
  bool matches(std::size_t map, std::u32string_view typed) const;
  // Whether its names alone do.
  bool matches_by_name(std::size_t map, std::u32string_view typed) const;
  // The title and author as the find line shows them ("Keep by Jo"), in screen cells; empty
  // when the map's text names neither.
  std::string_view author_shown(std::size_t map) const;
  // The first map that matches, from `from` (itself included) a map at a time in the
  // direction of `step` (+1 or -1), round past either end; nothing when no map does. A `from`
  // beyond the last map starts from the first, or going back from the last.
  std::optional<std::size_t> find(std::u32string_view typed, std::size_t from, int step) const;

 private:
  std::string_view listed(std::size_t map) const;
  std::string_view short_name(std::size_t map) const;
  std::string_view real(std::size_t map) const;
  bool holds(std::size_t map, std::string_view foldedText) const;
  bool held_by_name(std::size_t map, std::string_view foldedText) const;
  std::optional<std::size_t> listed_as(std::string_view lowerName);

  std::string listed_;                     // the listed names to search, one after the other
  std::vector<std::uint32_t> listedEnds_;  // where each map's listed name ends
  // The listed names as the list has them, ASCII letters lowered, to look a folder's name up
  // by: apart from the searched ones, where an É and an é are one letter.
  std::string short_;
  std::vector<std::uint32_t> shortEnds_;
  std::string real_;  // the real names kept, in the order they came
  struct Span {
    std::uint32_t start = 0;
    std::uint32_t end = 0;  // == start: none kept
  };
  std::vector<Span> realSpans_;  // one a map
  // The titles and authors kept, each title and its author apart by a byte that no key types,
  // and as shown.
  std::string authored_;
  std::vector<Span> authoredSpans_;  // one a map
  std::string authorShown_;
  std::vector<Span> authorShownSpans_;  // one a map
  // The maps in the order of their listed names, made when the first real name comes; the
  // list is in that order as a rule, so the map after the last one named is looked at first.
  std::vector<std::uint32_t> byName_;
  std::size_t nextNamed_ = 0;
};

}  // namespace mapbrowser

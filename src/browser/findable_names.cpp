// The find line's search through every map's names.
#include "browser/findable_names.h"

#include <algorithm>

#include "console/ascii_case.h"
#include "console/cp437.h"

namespace mapbrowser {
namespace {

// A character the screen's set lacks: no typed key gives it, so it never matches.
constexpr char no_glyph = '\0';

// Changes only the text from `from` on, so appending a name does not go over the earlier ones
// again.
void lower_in_place(std::string& text, std::size_t from) {
  std::transform(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                 text.begin() + static_cast<std::ptrdiff_t>(from), ascii_lower);
}

}  // namespace

// Names are joined without separators and told apart by their ends: "E1M1" then "E1M22" gives ends
// 4 and 9. The empty span keeps realSpans_ in step with the map numbers.
void FindableNames::add(std::string_view listedName) {
  const std::size_t start = listed_.size();
  listed_ += listedName;
  lower_in_place(listed_, start);
  listedEnds_.push_back(static_cast<std::uint32_t>(listed_.size()));
  realSpans_.emplace_back();
}

// The view points into listed_, so a later add may invalidate it.
std::string_view FindableNames::listed(std::size_t map) const {
  const std::uint32_t start = map == 0 ? 0 : listedEnds_[map - 1];
  return std::string_view(listed_).substr(start, listedEnds_[map] - start);
}

std::string_view FindableNames::real(std::size_t map) const {
  const Span span = realSpans_[map];
  return std::string_view(real_).substr(span.start, span.end - span.start);
}

// Expects a lower-case name, as listed_ holds them. A listing in the same order as the maps is
// answered by the first test alone, without sorting.
std::optional<std::size_t> FindableNames::listed_as(std::string_view lowerName) {
  if (nextNamed_ < size() && listed(nextNamed_) == lowerName) return nextNamed_++;
  // Names are only ever appended, so a differing size is enough to show that the index is out of
  // date.
  if (byName_.size() != size()) {
    byName_.resize(size());
    for (std::size_t map = 0; map < size(); ++map) byName_[map] = static_cast<std::uint32_t>(map);
    std::stable_sort(byName_.begin(), byName_.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return listed(a) < listed(b); });
  }
  const auto found = std::lower_bound(
      byName_.begin(), byName_.end(), lowerName,
      [this](std::uint32_t map, std::string_view name) { return listed(map) < name; });
  if (found == byName_.end() || listed(*found) != lowerName) return std::nullopt;
  // The next lookup starts after this map, so a listing that got out of step can fall back into
  // it.
  nextNamed_ = *found + 1;
  return *found;
}

// Returns false only for a name that is not listed. A host name differing just in case is not
// stored, since the listed name already matches the same searches.
bool FindableNames::add_real_name(std::string_view shortName, std::string_view hostName) {
  const std::optional<std::size_t> map = listed_as(lower_ascii(shortName));
  if (!map) return false;
  if (equal_ignoring_case(shortName, hostName)) return true;
  const auto start = static_cast<std::uint32_t>(real_.size());
  cp437::append_from_utf8(real_, hostName, no_glyph);
  lower_in_place(real_, start);
  realSpans_[*map] = {start, static_cast<std::uint32_t>(real_.size())};
  return true;
}

// The text must already be lower case; an empty one matches every map.
bool FindableNames::holds(std::size_t map, std::string_view lowerText) const {
  // The two names are searched apart: a text must not match across their meeting.
  const std::string_view realName = real(map);
  return listed(map).find(lowerText) != std::string_view::npos ||
         (!realName.empty() && realName.find(lowerText) != std::string_view::npos);
}

bool FindableNames::matches(std::size_t map, std::string_view text) const {
  return holds(map, lower_ascii(text));
}

// The map at `from` is tried first, and only the sign of `step` counts.
std::optional<std::size_t> FindableNames::find(std::string_view text, std::size_t from,
                                               int step) const {
  const std::size_t count = size();
  if (count == 0) return std::nullopt;
  const std::string lowerText = lower_ascii(text);
  // Going back adds count - 1 so that the unsigned index never drops below 0: with 5 maps, from 1
  // the order is 1, 0, 4, 3, 2.
  const std::size_t forward = step < 0 ? count - 1 : 1;  // one step, modulo count
  // From beyond the last map, the first one on is the first, or the last going back.
  std::size_t map = from < count ? from : (step < 0 ? count - 1 : 0);
  for (std::size_t tried = 0; tried < count; ++tried, map = (map + forward) % count) {
    if (holds(map, lowerText)) return map;
  }
  return std::nullopt;
}

}  // namespace mapbrowser

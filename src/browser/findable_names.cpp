// The find line's search through every map's names.
#include "browser/findable_names.h"

#include "console/ascii_case.h"

namespace mapbrowser {

void FindableNames::add(std::string_view listedName, std::string_view realName) {
  names_ += lower_ascii(listedName);
  const auto listedEnd = static_cast<std::uint32_t>(names_.size());
  if (!realName.empty() && !equal_ignoring_case(listedName, realName)) {
    names_ += lower_ascii(realName);
  }
  ends_.push_back({listedEnd, static_cast<std::uint32_t>(names_.size())});
}

bool FindableNames::holds(std::size_t map, std::string_view lowerText) const {
  const std::string_view names = names_;
  const std::uint32_t start = map == 0 ? 0 : ends_[map - 1].real;
  const Ends ends = ends_[map];
  // The two names are searched apart: a text must not match across their meeting.
  return names.substr(start, ends.listed - start).find(lowerText) != std::string_view::npos ||
         (ends.real != ends.listed &&
          names.substr(ends.listed, ends.real - ends.listed).find(lowerText) !=
              std::string_view::npos);
}

bool FindableNames::matches(std::size_t map, std::string_view text) const {
  return holds(map, lower_ascii(text));
}

std::optional<std::size_t> FindableNames::find(std::string_view text, std::size_t from,
                                               int step) const {
  const std::size_t count = size();
  if (count == 0) return std::nullopt;
  const std::string lowerText = lower_ascii(text);
  const std::size_t forward = step < 0 ? count - 1 : 1;  // one step, modulo count
  // From beyond the last map, the first one on is the first, or the last going back.
  std::size_t map = from < count ? from : (step < 0 ? count - 1 : 0);
  for (std::size_t tried = 0; tried < count; ++tried, map = (map + forward) % count) {
    if (holds(map, lowerText)) return map;
  }
  return std::nullopt;
}

}  // namespace mapbrowser

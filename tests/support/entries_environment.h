// An environment of a test's own: only the entries the test gives it, matched exactly.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "system/environment.h"

namespace mapbrowser::testing {

class EntriesEnvironment : public Environment {
 public:
  EntriesEnvironment() = default;
  EntriesEnvironment(std::initializer_list<std::pair<const std::string, std::string>> given)
      : entries(given) {}

  std::optional<std::string> entry(std::string_view name) const override {
    const auto found = entries.find(std::string(name));
    if (found == entries.end()) return std::nullopt;
    return found->second;
  }

  std::map<std::string, std::string> entries;
};

}  // namespace mapbrowser::testing

// What a run reads of the environment it was started in. The host implements it; tests may
// replace it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mapbrowser {

class Environment {
 public:
  virtual ~Environment() = default;

  // The value of the entry with exactly this name, upper and lower case as given; a host
  // whose names match otherwise (getenv may) is not asked that way.
  virtual std::optional<std::string> entry(std::string_view name) const = 0;
};

}  // namespace mapbrowser

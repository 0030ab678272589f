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

  // The value of the entry of this name, matched as the host's system matches environment
  // names: exactly on Linux, in any case on Windows.
  virtual std::optional<std::string> entry(std::string_view name) const = 0;
};

}  // namespace mapbrowser

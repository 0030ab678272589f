// The environment this Windows process was started with, as the run reads it: names compared
// exactly as given (Windows itself compares them without regard to case, and spells the
// interpreter's entry ComSpec), values in UTF-8.
#pragma once

#include "system/environment.h"

namespace mapbrowser::windows {

class StartupEnvironment : public Environment {
 public:
  std::optional<std::string> entry(std::string_view name) const override;
};

}  // namespace mapbrowser::windows

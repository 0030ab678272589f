// The environment this Windows process was started with, as the run reads it: names match
// without regard to case, as Windows matches them (set mapbrowser_comspec=... names the same
// entry as MAPBROWSER_COMSPEC), values in UTF-8.
#pragma once

#include "system/environment.h"

namespace mapbrowser::windows {

class StartupEnvironment : public Environment {
 public:
  std::optional<std::string> entry(std::string_view name) const override;
};

}  // namespace mapbrowser::windows

// The environment of this process as the run reads it; mapshell's SET lists and changes it
// through host/common/shell_environment.h.
#pragma once

#include "system/environment.h"

namespace mapbrowser {

class ProcessEnvironment : public Environment {
 public:
  // environ is scanned for the exact name rather than asking getenv, which a C library may
  // match otherwise.
  std::optional<std::string> entry(std::string_view name) const override;
};

}  // namespace mapbrowser

// The environment this process was started with, as the run reads it.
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

// The environment of this process: as the run reads it, and as mapshell's SET lists and
// changes it.
#pragma once

#include <string>
#include <vector>

#include "system/environment.h"

namespace mapbrowser {

class ProcessEnvironment : public Environment {
 public:
  // environ is scanned for the exact name rather than asking getenv, which a C library may
  // match otherwise.
  std::optional<std::string> entry(std::string_view name) const override;
};

// The entries of this process's environment, "NAME=value", in the order it keeps them.
std::vector<std::string> environment_entries();

// Sets an entry of this process's environment, which the programs it starts inherit; an empty
// value removes the entry. False when the name is refused.
bool set_environment_entry(const std::string& name, const std::string& value);

}  // namespace mapbrowser

// What mapshell asks of its surroundings besides files and streams: its arguments and the
// environment that the programs it starts inherit. Each system back end defines them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace mapbrowser {

// The program's arguments, its own name first, in UTF-8 on Windows (the runtime's argv holds
// them in the system's code page there) and as they are on Linux.
std::vector<std::string> program_arguments(int argc, char** argv);

// "NAME=value", one an entry, in the environment's order.
std::vector<std::string> environment_entries();
// Whether the environment holds just these entries, in this order (environment_entries() ==
// entries), asked without copying it where the system lets it be read in place.
bool environment_is(const std::vector<std::string>& entries);

// The value of an entry, in UTF-8 on Windows, where the runtime's getenv gives the system's
// code page and names match without regard to case; nothing when there is no such entry.
std::optional<std::string> environment_value(const std::string& name);

// Sets the entry, or removes it when the value is empty; false when the host refuses.
bool set_environment_entry(const std::string& name, const std::string& value);

}  // namespace mapbrowser

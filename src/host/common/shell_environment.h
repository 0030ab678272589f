// What mapshell asks of its surroundings besides files and streams: the environment that the
// programs it starts inherit, and the local time of the listings. Each system back end defines
// them.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace mapbrowser {

// The program's arguments, its own name first, in UTF-8 on Windows (the runtime's argv holds
// them in the system's code page there) and as they are on Linux.
std::vector<std::string> program_arguments(int argc, char** argv);

// "NAME=value", one an entry, in the environment's order.
std::vector<std::string> environment_entries();

// The value of an entry, in UTF-8 on Windows, where the runtime's getenv gives the system's
// code page and names match without regard to case; nothing when there is no such entry.
std::optional<std::string> environment_value(const std::string& name);

// Sets the entry, or removes it when the value is empty; false when the host refuses.
bool set_environment_entry(const std::string& name, const std::string& value);

std::tm local_time(std::int64_t secondsSinceEpoch);

// When mapshell does the browser's own work on the folder, it must finish whatever the user
// types or does to the window meanwhile. On Linux the browser starts it apart from the
// terminal's signals and this does nothing; on Windows the console's Ctrl-Break and close reach
// it all the same, and it lets them pass where the browser has marked the run as such.
void finish_folder_work_whatever_comes();

}  // namespace mapbrowser

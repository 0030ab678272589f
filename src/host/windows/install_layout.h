// Where the browser finds its interpreter on Windows. The programs are shipped side by side,
// mapbrowser.exe and mapshell.exe in one folder, so the browser looks beside itself. COMSPEC is
// set by Windows for every program and always names cmd.exe, whose listing of long names does
// not fit the 8.3 screen: the browser asks an entry of its own instead, and only a user who
// sets it gets another interpreter (cmd.exe with "set MAPBROWSER_COMSPEC=%ComSpec%").
#pragma once

#include <string>
#include <string_view>

namespace mapbrowser {

inline constexpr std::string_view windows_interpreter_entry = "MAPBROWSER_COMSPEC";

// mapshell.exe beside the running program, as a UTF-8 path.
std::string find_interpreter();

// The running program's own file, as a UTF-8 path.
std::string running_program_path();

}  // namespace mapbrowser

// The exit statuses that tell how a command of the interpreter went: mapshell ends with them,
// and the browser reads them, whichever way its folder work ran.
#pragma once

namespace mapbrowser::interpreter_status {

inline constexpr int worked = 0;
inline constexpr int failed = 1;
inline constexpr int redirection_refused = 2;  // nothing was written
inline constexpr int output_cut_short = 3;     // a full disk
inline constexpr int change_refused = 4;       // DEL or REN refused by the folder: no access
// The program that the command named could not be started, as cmd.exe has it: whole on
// Windows, of which an exit status on Linux keeps the low 8 bits (49).
inline constexpr int program_not_started = 9009;

}  // namespace mapbrowser::interpreter_status

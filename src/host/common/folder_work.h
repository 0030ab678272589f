// mapshell doing the browser's own work on the folder. Each system back end defines it.
#pragma once

namespace mapbrowser {

// When mapshell does the browser's own work on the folder, it must finish whatever the user
// types or does to the window meanwhile. On Linux the browser starts it apart from the
// terminal's signals and this does nothing; on Windows the console's Ctrl-Break and close reach
// it all the same, and it lets them pass where the browser has marked the run as such.
void finish_folder_work_whatever_comes();

}  // namespace mapbrowser

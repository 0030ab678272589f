// The C runtime's numbered files over Win32 handles, which mapshell's streams are on Windows.
#pragma once

#include <windows.h>

namespace mapbrowser {

// A numbered file over the handle, which it then owns (_O_RDONLY, _O_WRONLY, _O_RDWR,
// _O_APPEND); -1, and the handle closed, when there is none to be had.
int stream_over_handle(HANDLE handle, int flags);

}  // namespace mapbrowser

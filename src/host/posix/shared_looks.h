// Looks at many names of a folder (each a path lookup in the kernel, a microsecond or so)
// shared among a few threads, which end before the call returns and take no signal (the
// handlers' work is the main thread's). A thread that cannot be started leaves its share to the
// calling one.
#pragma once

#include <cstddef>
#include <functional>

namespace mapbrowser {

// Calls `look_at(first, end)` over shares of [0, count), one share on the calling thread.
// `look_at` must let nothing leave it: on a thread of its own that would end the program.
void share_looks(std::size_t count, const std::function<void(std::size_t, std::size_t)>& look_at);

}  // namespace mapbrowser

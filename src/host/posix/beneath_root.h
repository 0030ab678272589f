// Opening host paths of the map folder so that they never lead out of it: every component,
// symbolic links included, is resolved beneath the folder's root, and a path that would leave
// it is refused as a missing one.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace mapbrowser {

// openat(2) of `path` (relative to the root) with `flags`, resolved beneath `rootFd`. The
// last component is followed when it is a link that stays inside, unless `flags` has
// O_NOFOLLOW. Returns the descriptor, or -1 with errno set (EXDEV for a path leading out).
int open_beneath(int rootFd, const std::string& path, int flags, mode_t mode = 0);

// The same without openat2(2) (kernels before 5.6, sandboxes that forbid it): each component
// is opened on its own and no link is followed at all, which is stricter but never leads out.
int open_beneath_without_links(int rootFd, const std::string& path, int flags, mode_t mode = 0);

// What a path of the folder is, resolved beneath the root with its links followed.
enum class EntryKind { missing, regular, directory, other };
EntryKind kind_beneath(int rootFd, const std::string& path, struct stat* status = nullptr);

}  // namespace mapbrowser

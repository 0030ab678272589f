// Opening beneath the root, with openat2 and with the component-by-component stand-in for
// kernels without it: nothing leads out; the stand-in follows no link at all.
#include "host/posix/beneath_root.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

// Runs one table of paths through open_beneath and open_beneath_without_links, both starting from
// the same directory descriptor. The directory has a sibling called outside, so the paths and
// links that climb out have a real file to reach and can fail only by being refused. Each row
// carries one expectation per function, and they differ where a link stays inside the root.
TEST(BeneathRoot, PathsOpenOnlyWhereTheyStayInside) {
  const testing::TempFolder base("beneath");
  const fs::path root = base.folder("maps");
  base.folder("maps/sub");
  base.folder("outside");
  base.write("maps/plain.map", "x");
  base.write("maps/sub/deep.map", "x");
  base.write("outside/secret.map", "x");
  fs::create_symlink("plain.map", root / "inside.map");
  fs::create_directory_symlink("sub", root / "sublink");
  fs::create_symlink("../outside/secret.map", root / "out.map");
  fs::create_directory_symlink(base / "outside", root / "outdir");
  const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(rootFd, 0);

  struct Case {
    std::string path;
    int flags;
    bool opens;         // with openat2
    bool opensWithout;  // with the stand-in
  };
  // The empty path stands for the root itself. O_NOFOLLOW turns inside.map from opening to failing
  // because the link is the last component. The path sub/../../outside/secret.map goes down one
  // level and up two, so it ends above the root although it starts inside.
  const Case cases[] = {
      {"plain.map", O_RDONLY, true, true},
      {"sub/deep.map", O_RDONLY, true, true},
      {"", O_RDONLY | O_DIRECTORY, true, true},
      {"sub/", O_RDONLY | O_DIRECTORY, true, true},
      {"inside.map", O_RDONLY, true, false},
      {"inside.map", O_RDONLY | O_NOFOLLOW, false, false},
      {"sublink/deep.map", O_RDONLY, true, false},
      {"out.map", O_RDONLY, false, false},
      {"outdir/secret.map", O_RDONLY, false, false},
      {"../outside/secret.map", O_RDONLY, false, false},
      {"sub/../../outside/secret.map", O_RDONLY, false, false},
      {(base / "outside" / "secret.map").string(), O_RDONLY, false, false},
  };
  for (const Case& c : cases) {
    for (const bool withOpenat2 : {true, false}) {
      const int fd = withOpenat2 ? open_beneath(rootFd, c.path, c.flags)
                                 : open_beneath_without_links(rootFd, c.path, c.flags);
      // Just success or failure is compared; the errno of a refusal is left open.
      EXPECT_EQ(fd >= 0, withOpenat2 ? c.opens : c.opensWithout)
          << c.path << (withOpenat2 ? "" : " (without openat2)");
      if (fd >= 0) ::close(fd);
    }
  }
  ::close(rootFd);
}

}  // namespace
}  // namespace mapbrowser

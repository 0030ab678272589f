// Which host entries make up the DOS view: regular files and folders, links to them that stay
// inside the folder; never FIFOs, sockets, dangling links, link loops or links that lead out.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "console/error_codes.h"
#include "host/posix/dos_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

// Checks which kinds of host entry a DosFolder shows, and that listing and opening agree on it.
// The fixture builds two sibling directories under one temporary base: maps, which the view is
// opened on, and outside, which holds a real file for links to aim at. The test fills maps with
// files, a FIFO, a socket and links of several kinds, compares the listed names as a set, then
// opens the same entries by path.
class FolderViewEntriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "viewentries-XXXXXX").string();
    base_ = ::mkdtemp(pattern.data());
    root_ = base_ / "maps";
    fs::create_directory(root_);
    fs::create_directory(base_ / "outside");
    // The target outside really exists, so a link to it that is refused is refused for where it
    // leads and not for dangling.
    std::ofstream(base_ / "outside" / "secret.map") << "outside";
  }
  void TearDown() override { fs::remove_all(base_); }

  void make_file(const fs::path& path, const std::string& content = "") {
    std::ofstream(path, std::ios::binary) << content;
  }
  // A backslash is added to the names of folders, so one set checks both the name and the kind of
  // an entry. Being a set, it leaves the order of the listing unchecked.
  std::set<std::string> listed(DosFolder& folder, const char* directory, bool withDetails) {
    std::vector<DosEntry> entries;
    EXPECT_EQ(folder.list(directory, entries, withDetails), 0) << directory;
    std::set<std::string> names;
    for (const DosEntry& entry : entries)
      names.insert(entry.shortName + (entry.isDirectory ? "\\" : ""));
    return names;
  }

  // Holds both directories, so removing it in TearDown clears the link targets along with the
  // root.
  fs::path base_;
  fs::path root_;
};

TEST_F(FolderViewEntriesTest, OnlyFilesAndFoldersBeneathTheRootAreInTheView) {
  make_file(root_ / "plain.map", "plain");
  fs::create_directory(root_ / "sub");
  make_file(root_ / "sub" / "deep.map", "deep");
  ASSERT_EQ(::mkfifo((root_ / "fifo.map").c_str(), 0600), 0);
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (root_ / "sock.map").string();
    // sun_path is a small fixed array. The strict comparison leaves room for a final zero byte,
    // which the empty initialiser of address has already put there.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    // Binding is what creates the socket's entry in the folder, and the entry stays after the
    // descriptor is closed.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  fs::create_symlink("nowhere.map", root_ / "dangle.map");
  // The two links name each other, so following either one never arrives at a file.
  fs::create_symlink("loop2.map", root_ / "loop1.map");
  fs::create_symlink("loop1.map", root_ / "loop2.map");
  fs::create_symlink(base_ / "outside" / "secret.map", root_ / "outabs.map");
  fs::create_symlink("../outside/secret.map", root_ / "outrel.map");
  fs::create_directory_symlink(base_ / "outside", root_ / "outdir");
  fs::create_symlink("plain.map", root_ / "alias.map");
  fs::create_symlink("sub/deep.map", root_ / "deeplink.map");
  fs::create_directory_symlink("sub", root_ / "sublink");
  fs::create_symlink(root_ / "plain.map", root_ / "absin.map");  // absolute, yet it leads out

  DosFolder folder(root_.string());
  const std::set<std::string> expected{"ALIAS.MAP", "DEEPLINK.MAP", "PLAIN.MAP", "SUB\\",
                                       "SUBLINK\\"};
  // The set of entries must not depend on whether details are asked for, so a listing without them
  // has to leave out the same links and special files.
  for (const bool withDetails : {false, true}) {
    EXPECT_EQ(listed(folder, "C:\\", withDetails), expected) << withDetails;
  }
  EXPECT_EQ(listed(folder, "C:\\SUBLINK", true), std::set<std::string>{"DEEP.MAP"});
  std::vector<DosEntry> entries;
  // The link to the outside directory is answered as if no such directory were there.
  EXPECT_EQ(folder.list("C:\\OUTDIR", entries), error::path_not_found);

  struct Case {
    const char* path;
    int error;
  };
  // A refused last name gives 53, while a refused directory before it gives 76: OUTDIR\SECRET.MAP
  // fails at OUTDIR, before its last name matters.
  const Case cases[] = {
      {"C:\\ALIAS.MAP", 0},           {"C:\\SUBLINK\\DEEP.MAP", 0}, {"C:\\DEEPLINK.MAP", 0},
      {"C:\\FIFO.MAP", 53},           {"C:\\SOCK.MAP", 53},         {"C:\\DANGLE.MAP", 53},
      {"C:\\LOOP1.MAP", 53},          {"C:\\OUTABS.MAP", 53},       {"C:\\OUTREL.MAP", 53},
      {"C:\\OUTDIR\\SECRET.MAP", 76}, {"C:\\ABSIN.MAP", 53},
  };
  for (const Case& c : cases) {
    const OpenOutcome opened = folder.open_for_reading(c.path);
    EXPECT_EQ(opened.error, c.error) << c.path;
    // An outcome holds a file exactly when its error is 0.
    EXPECT_EQ(opened.file != nullptr, c.error == 0) << c.path;
  }
}

}  // namespace
}  // namespace mapbrowser

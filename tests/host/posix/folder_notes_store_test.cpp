// The folder's notes kept on Linux, always in a state folder of the test's own: where the file
// goes and what it is called, what is set aside and what makes the notes unavailable, and that
// a write that fails or is killed leaves the old file whole.
#include "host/common/folder_notes_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/common/notes_file_name.h"
#include "host/posix/early_looks.h"
#include "support/entries_environment.h"
#include "support/temp_folder.h"
#include "system/folder_notes_format.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;
using testing::EntriesEnvironment;
using testing::TempFolder;
using Outcome = FolderNotes::ReadOutcome;

FolderNotesData some_notes(std::size_t maps = 2, const std::string& highlighted = "b.map") {
  FolderNotesData notes;
  for (std::size_t i = 0; i < maps; ++i) {
    notes.maps.push_back({"map " + std::to_string(i) + ".map", static_cast<std::uint32_t>(i),
                          1'799'000'000, 0, i % 2 == 0});
  }
  notes.lastHighlighted = highlighted;
  notes.order = MapOrder::largest_first;
  return notes;
}

class FolderNotesStore : public ::testing::Test {
 protected:
  FolderNotesStore() : maps(fs::canonical(base.folder("games/maps"))), state(base / "state") {
    environment.entries = {{"XDG_STATE_HOME", state.string()}, {"HOME", "/nonexistent"}};
  }

  std::unique_ptr<FolderNotes> store() const {
    return open_folder_notes(maps.string(), environment);
  }
  fs::path notes_file() const { return state / "mapbrowser" / notes_file_name(maps.string()); }
  // The names in the state folder, the notes file's own first.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(state / "mapbrowser")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  Outcome read_into(FolderNotesData& notes) const { return store()->read(notes); }

  TempFolder base{"mapbrowser-notes"};
  fs::path maps;
  fs::path state;
  EntriesEnvironment environment;
};

TEST_F(FolderNotesStore, WrittenAndReadBackUnderTheFolderPath) {
  FolderNotesData notes;
  EXPECT_EQ(read_into(notes), Outcome::none);
  EXPECT_EQ((fs::status(state / "mapbrowser").permissions() & fs::perms::all),
            fs::perms::owner_all);
  ASSERT_TRUE(store()->write(some_notes()));
  EXPECT_EQ((fs::status(notes_file()).permissions() & fs::perms::all),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_NE(testing::read_file(notes_file()).find("\nfolder " + maps.string() + "\n"),
            std::string::npos);
  // The same folder reached through a link and a "..": the same file.
  fs::create_directory_symlink(maps.parent_path(), base / "link");
  const auto throughLink =
      open_folder_notes((base / "link" / ".." / "link" / "maps").string(), environment);
  EXPECT_EQ(throughLink->read(notes), Outcome::read);
  EXPECT_EQ(notes, some_notes());
  EXPECT_EQ(entries(), std::vector<std::string>{notes_file().filename().string()});
  // Another folder of the same name has a file of its own.
  EXPECT_NE(notes_file_name((base.folder("other/maps")).string()), notes_file().filename());
}

TEST_F(FolderNotesStore, TheStateFolderFollowsTheEnvironment) {
  struct Case {
    EntriesEnvironment environment;
    std::string folder;  // relative to the test's folder; empty: none to be had
  };
  const std::string home = (base / "home").string();
  const Case cases[] = {
      {{{"XDG_STATE_HOME", (base / "xdg").string()}, {"HOME", home}}, "xdg/mapbrowser"},
      {{{"XDG_STATE_HOME", "relative/state"}, {"HOME", home}}, "home/.local/state/mapbrowser"},
      {{{"XDG_STATE_HOME", ""}, {"HOME", home}}, "home/.local/state/mapbrowser"},
      {{{"HOME", home}}, "home/.local/state/mapbrowser"},
      {{{"HOME", "relative"}}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    base.clear();
    fs::create_directories(maps);
    FolderNotesData notes;
    const auto notesStore = open_folder_notes(maps.string(), c.environment);
    EXPECT_EQ(notesStore->read(notes), c.folder.empty() ? Outcome::unavailable : Outcome::none)
        << c.folder;
    EXPECT_EQ(notesStore->write(some_notes()), !c.folder.empty()) << c.folder;
    if (!c.folder.empty()) {
      EXPECT_TRUE(fs::is_regular_file(base / c.folder / notes_file_name(maps.string())))
          << c.folder;
    }
    // Nothing made relative to where the browser was started.
    EXPECT_FALSE(fs::exists("relative")) << c.folder;
  }
}

TEST_F(FolderNotesStore, WhatIsNoFileOfOursIsSetAsideAndTheNextRunStartsClean) {
  const std::string whole = *format_notes_file({maps.string(), some_notes()});
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"damaged text", [](const fs::path& p) { testing::write_file(p, "not our notes\n"); }},
      {"another folder's notes",
       [](const fs::path& p) {
         testing::write_file(p, *format_notes_file({"/elsewhere", {}}));
       }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a directory", [](const fs::path& p) { fs::create_directory(p); }},
      {"a link to whole notes",
       [&](const fs::path& p) {
         testing::write_file(base / "elsewhere.notes", whole);
         fs::create_symlink(base / "elsewhere.notes", p);
       }},
      {"a file of 100 MB",
       [&](const fs::path& p) {
         testing::write_file(p, whole);
         fs::resize_file(p, 100 * 1024 * 1024);
       }},
  };
  for (const Case& c : cases) {
    fs::remove_all(state);
    fs::create_directories(state / "mapbrowser");
    c.make(notes_file());
    const auto kind = fs::symlink_status(notes_file()).type();
    FolderNotesData notes = some_notes();
    EXPECT_EQ(read_into(notes), Outcome::set_aside) << c.what;
    EXPECT_EQ(notes, some_notes()) << c.what << ": the notes handed in are left as they were";
    // Moved aside as it was, whatever it is, under a name that tells what it was.
    const std::vector<std::string> names = entries();
    ASSERT_EQ(names.size(), 1u) << c.what;
    EXPECT_TRUE(names[0].starts_with(notes_file().filename().string() + ".damaged-")) << names[0];
    EXPECT_EQ(fs::symlink_status(state / "mapbrowser" / names[0]).type(), kind) << c.what;
    EXPECT_EQ(read_into(notes), Outcome::none) << c.what;
  }
}

TEST_F(FolderNotesStore, ASetAsideFileIsNeverWrittenOver) {
  fs::create_directories(state / "mapbrowser");
  for (int run = 0; run < 3; ++run) {
    testing::write_file(notes_file(), "damaged " + std::to_string(run));
    FolderNotesData notes;
    ASSERT_EQ(read_into(notes), Outcome::set_aside);
  }
  std::vector<std::string> kept;
  for (const std::string& name : entries())
    kept.push_back(testing::read_file(state / "mapbrowser" / name));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"damaged 0", "damaged 1", "damaged 2"}));
}

TEST_F(FolderNotesStore, AStateFolderThatCannotBeMadeKeepsNothing) {
  std::vector<std::string> blocked = {(base / "a file" / "state").string(), "/proc/self/state"};
  testing::write_file(base / "a file");
  if (::geteuid() != 0) {
    // A read-only home; root writes there regardless.
    fs::create_directory(base / "read-only");
    fs::permissions(base / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    blocked.push_back((base / "read-only" / "state").string());
  }
  for (const std::string& folder : blocked) {
    environment.entries["XDG_STATE_HOME"] = folder;
    const auto notesStore = store();
    FolderNotesData notes;
    EXPECT_EQ(notesStore->read(notes), Outcome::unavailable) << folder;
    EXPECT_FALSE(notesStore->write(some_notes())) << folder;
  }
  // A file where the state folder itself should be.
  environment.entries["XDG_STATE_HOME"] = state.string();
  fs::create_directories(state);
  testing::write_file(state / "mapbrowser");
  FolderNotesData notes;
  EXPECT_EQ(read_into(notes), Outcome::unavailable);
  EXPECT_FALSE(store()->write(some_notes()));
  EXPECT_EQ(testing::read_file(state / "mapbrowser"), "");
}

// Runs `work` in a child process and gives its exit status; what the child changes of its
// limits and signals is its own.
int in_child(const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(work());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(FolderNotesStore, AFullDiskLeavesTheOldFileWholeAndNoNewFile) {
  ASSERT_TRUE(store()->write(some_notes()));
  const std::string old = testing::read_file(notes_file());
  // Files larger than 16 KB refused, as a full disk refuses them; the write fails with EFBIG
  // once SIGXFSZ is ignored, as the browser's signal policy has it.
  const int status = in_child([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16 * 1024, 16 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return store()->write(some_notes(2000)) ? 1 : 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(testing::read_file(notes_file()), old);
  EXPECT_EQ(entries(), std::vector<std::string>{notes_file().filename().string()});
}

TEST_F(FolderNotesStore, AWriterKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
  const FolderNotesData old = some_notes(3, "old.map");
  const FolderNotesData replacement = some_notes(60'000, "new.map");
  ASSERT_TRUE(store()->write(old));
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, (state / "mapbrowser").c_str(), IN_CREATE), 0);
  char events[4096];
  int killedBeforeTheRename = 0;
  for (int round = 0; round < 5; ++round) {
    while (::read(watch, events, sizeof events) > 0) {
    }
    const pid_t child = ::fork();
    if (child == 0) ::_exit(store()->write(replacement) ? 0 : 1);
    // Killed the moment its new file appears, while its bytes are still going in.
    pollfd created{watch, POLLIN, 0};
    ::poll(&created, 1, 10'000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    FolderNotesData notes;
    ASSERT_EQ(read_into(notes), Outcome::read) << round;
    EXPECT_TRUE(notes == old || notes == replacement) << round;
    // What the killed writer left is no notes file: the next write goes ahead beside it.
    for (const std::string& name : entries()) {
      if (name.find(".new-") == std::string::npos) continue;
      ++killedBeforeTheRename;
      fs::remove(state / "mapbrowser" / name);
    }
    ASSERT_TRUE(store()->write(old));
  }
  ::close(watch);
  EXPECT_GT(killedBeforeTheRename, 0);
}

TEST_F(FolderNotesStore, TwoWritersOfOneStateFolderEachWriteWhole) {
  const FolderNotesData first = some_notes(500, "first.map");
  const FolderNotesData second = some_notes(700, "second.map");
  auto writer = [&](const FolderNotesData& notes) {
    const auto notesStore = store();
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(notesStore->write(notes));
  };
  std::thread one(writer, std::cref(first));
  std::thread two(writer, std::cref(second));
  one.join();
  two.join();
  FolderNotesData notes;
  ASSERT_EQ(read_into(notes), Outcome::read);
  EXPECT_TRUE(notes == first || notes == second);
  EXPECT_EQ(entries(), std::vector<std::string>{notes_file().filename().string()});
}

TEST_F(FolderNotesStore, OnlyThisFilesNewFilesADayOldAreTakenAway) {
  ASSERT_TRUE(store()->write(some_notes()));
  const std::string name = notes_file().filename().string();
  const fs::path folder = state / "mapbrowser";
  const auto twoDaysAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
  for (const std::string& leftover :
       {name + ".new-1-1", name + ".new-2-5", std::string("other-0123456789abcdef.notes.new-1-1"),
        name + ".damaged-20260101-000000"}) {
    testing::write_file(folder / leftover, "half");
    fs::last_write_time(folder / leftover, twoDaysAgo);
  }
  testing::write_file(folder / (name + ".new-3-1"), "still being written");
  FolderNotesData notes;
  ASSERT_EQ(read_into(notes), Outcome::read);
  EXPECT_EQ(entries(),
            (std::vector<std::string>{name, name + ".damaged-20260101-000000", name + ".new-3-1",
                                      "other-0123456789abcdef.notes.new-1-1"}));
}

// The orders by size and time need each map looked at: the store's thread looks at the noted
// maps of the folder as it reads the notes, for the folder's host tree to take.
TEST_F(FolderNotesStore, TheOrdersBySizeAndTimeHaveTheNotedMapsLookedAt) {
  testing::write_file(maps / "map 0.map", "0123");
  struct Case {
    MapOrder order;
    bool looked;
  };
  const Case cases[] = {{MapOrder::largest_first, true},
                        {MapOrder::newest_first, true},
                        {MapOrder::as_listed, false},
                        {MapOrder::last_played_first, false},
                        {MapOrder::name, false}};
  for (const Case& c : cases) {
    FolderNotesData notes = some_notes();
    notes.order = c.order;
    ASSERT_TRUE(store()->write(notes));
    take_early_looks(maps.string());  // those of the writing store, which read the last notes
    ASSERT_EQ(read_into(notes), Outcome::read);
    std::optional<EarlyLooks> looks = take_early_looks(maps.string());
    ASSERT_EQ(looks.has_value(), c.looked) << static_cast<int>(c.order);
    if (!looks) continue;
    // "map 1.map" is noted but not in the folder.
    std::size_t next = 0;
    EXPECT_EQ(looks->size(), 1u);
    const EarlyLook* look = looks->find("map 0.map", next);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->size, 4);
  }
}

}  // namespace
}  // namespace mapbrowser

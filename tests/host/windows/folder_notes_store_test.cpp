// The folder's notes kept on Windows, always under a %LOCALAPPDATA% of the test's own: one file
// for a folder however its path is written, what is set aside, and what keeps nothing.
#include "host/common/folder_notes_store.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/common/notes_file_name.h"
#include "host/windows/wide_names.h"
#include "support/entries_environment.h"
#include "support/windows/temporary_folder.h"
#include "system/folder_notes_format.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;
using Outcome = FolderNotes::ReadOutcome;

// Checks the store that keeps a folder's notes in one file under LOCALAPPDATA\mapbrowser: notes
// are written through one store, read back through a newly opened one, and the files themselves
// are looked at in between. The fixture's environment object names the state folder and is handed
// over whenever a store is opened, so a test must change it before calling store(). Damaged files,
// competing writers, a killed writer and leftovers are each staged on disk, and the next read has
// to cope with them.
FolderNotesData some_notes() {
  FolderNotesData notes;
  notes.maps = {{"caf\xC3\xA9 \xE4\xB8\x96.map", 2, 1'799'000'000, 0, true},
                {"E1L1.MAP", 0, 0, 5, false}};
  notes.lastHighlighted = "E1L1.MAP";
  notes.filter = MapFilter::never_played;
  return notes;
}

class FolderNotesStore : public ::testing::Test {
 protected:
  // Only the map folder is made. The state folder is left out, so the first write has to create
  // it.
  FolderNotesStore() {
    fs::create_directories(maps);
    environment.entries = {{"LOCALAPPDATA", narrow(local.wstring())}};
  }

  // Opens a new store at each call, so what a test reads back has come from the disk and not from
  // the object that wrote it.
  std::unique_ptr<FolderNotes> store(const fs::path& folder) const {
    return open_folder_notes(narrow(folder.wstring()), environment);
  }
  // Needs the mapbrowser folder to exist, as directory_iterator throws without it. Sorted, because
  // the order of a directory listing is not fixed.
  std::vector<std::wstring> entries() const {
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(local / "mapbrowser")) {
      names.push_back(entry.path().filename().wstring());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared first, since maps and local are built from its path.
  testing_support::TemporaryFolder base{L"notes"};
  fs::path maps = base.path() / "Games" / "Maps";
  fs::path local = base.path() / "Local";
  testing::EntriesEnvironment environment;
};

TEST_F(FolderNotesStore, OneFileForAFolderHoweverItsPathIsWritten) {
  FolderNotesData notes;
  EXPECT_EQ(store(maps)->read(notes), Outcome::none);
  ASSERT_TRUE(store(maps)->write(some_notes()));
  std::wstring upper = maps.wstring();
  CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
  // One spelling differs in case, the other takes a detour through "..". Both must lead to the
  // file written under the plain path.
  for (const fs::path& written :
       {fs::path(upper), base.path() / "Games" / ".." / "Games" / "Maps"}) {
    FolderNotesData read;
    EXPECT_EQ(store(written)->read(read), Outcome::read) << written;
    EXPECT_EQ(read, some_notes()) << written;
  }
  const std::vector<std::wstring> names = entries();
  // Still one file, so reading under the other spellings made no second one.
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(names[0].starts_with(L"Maps-")) << narrow(names[0]);
  const std::string text = testing_support::file_text(local / "mapbrowser" / names[0]);
  EXPECT_NE(text.find("\nfolder "), std::string::npos) << text;
  EXPECT_NE(text.find("\\Games\\Maps\n"), std::string::npos) << text;
}

TEST_F(FolderNotesStore, WhatIsNoFileOfOursIsSetAsideAndNeverWrittenOver) {
  ASSERT_TRUE(store(maps)->write(some_notes()));
  const fs::path file = local / "mapbrowser" / entries()[0];
  // The second round shows that a damaged file set aside earlier is not replaced by the next. In
  // each round the first read moves the file away, so the second finds none.
  for (int run = 0; run < 2; ++run) {
    { std::ofstream(file, std::ios::binary) << "not our notes " << run; }
    FolderNotesData notes;
    EXPECT_EQ(store(maps)->read(notes), Outcome::set_aside);
    EXPECT_EQ(store(maps)->read(notes), Outcome::none);
  }
  // A folder standing where the notes file belongs is set aside in the same way.
  fs::create_directory(file);
  FolderNotesData notes;
  EXPECT_EQ(store(maps)->read(notes), Outcome::set_aside);
  const std::vector<std::wstring> names = entries();
  ASSERT_EQ(names.size(), 3u);
  std::vector<std::string> kept;
  for (const std::wstring& name : names) {
    EXPECT_TRUE(name.starts_with(file.filename().wstring() + L".damaged-")) << narrow(name);
    kept.push_back(testing_support::file_text(local / "mapbrowser" / name));
  }
  // Sorted by content, so the check does not depend on the endings of the names. The folder's text
  // counts as empty, which gives the "" in the expected list.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"", "not our notes 0", "not our notes 1"}));
}

TEST_F(FolderNotesStore, NoStateFolderKeepsNothing) {
  std::ofstream(base.path() / "a file") << "";
  const std::string inTheWay = narrow((base.path() / "a file").wstring());
  // A relative path, an empty value, and a path that is a file where a folder is needed.
  for (const std::string& value : {std::string("relative\\local"), std::string(""), inTheWay}) {
    environment.entries = {{"LOCALAPPDATA", value}};
    const auto notes = store(maps);
    FolderNotesData read;
    EXPECT_EQ(notes->read(read), Outcome::unavailable) << value;
    EXPECT_FALSE(notes->write(some_notes())) << value;
  }
  environment.entries.clear();
  FolderNotesData read;
  EXPECT_EQ(store(maps)->read(read), Outcome::unavailable);
  // The relative value must not have made a folder under the current one.
  EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(FolderNotesStore, TwoWritersOfOneStateFolderEachWriteWhole) {
  FolderNotesData first = some_notes();
  FolderNotesData second = some_notes();
  // Makes the first notes much longer than the second, so a short write laid over a long one would
  // show as a mixture.
  for (int i = 0; i < 300; ++i)
    first.maps.push_back({"first " + std::to_string(i), 1, 0, 0, false});
  second.lastHighlighted = "caf\xC3\xA9 \xE4\xB8\x96.map";
  // Each thread opens a store of its own, so the two writers meet only in the folder, as two
  // programs would.
  auto writer = [&](const FolderNotesData& notes) {
    const auto notesStore = store(maps);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(notesStore->write(notes));
  };
  std::thread one(writer, std::cref(first));
  std::thread two(writer, std::cref(second));
  one.join();
  two.join();
  FolderNotesData notes;
  ASSERT_EQ(store(maps)->read(notes), Outcome::read);
  // Which thread writes last is open, so either set is right as long as it is whole.
  EXPECT_TRUE(notes == first || notes == second);
  EXPECT_EQ(entries().size(), 1u);
}

// The writer program beside the test program, ended the moment it has a new file, while its
// bytes are still going in: the notes file is the old one or the new one, whole.
TEST_F(FolderNotesStore, AWriterEndedAtAnyMomentLeavesTheOldFileOrTheNew) {
  FolderNotesData old = some_notes();
  old.lastHighlighted = "old.map";
  ASSERT_TRUE(store(maps)->write(old));
  wchar_t own[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
  const fs::path writer = fs::path(std::wstring(own, length)).parent_path() / L"notes_writer.exe";
  // A name with ".new-" marks a file still being written, before it is moved into the place of the
  // notes file.
  const auto leftovers = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(local / "mapbrowser")) {
      if (entry.path().filename().wstring().find(L".new-") != std::wstring::npos) {
        found.push_back(entry.path());
      }
    }
    return found;
  };
  int endedBeforeTheMove = 0;
  for (int round = 0; round < 5; ++round) {
    // Kept in a string that can be changed, because CreateProcessW may write into its command
    // line. The quotes hold paths with spaces together.
    std::wstring command =
        L"\"" + writer.wstring() + L"\" \"" + maps.wstring() + L"\" \"" + local.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(writer.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    // Looks again after each millisecond's sleep and stops at the first new file, or gives up
    // after 10,000 looks.
    for (int wait = 0; wait < 10'000 && leftovers().empty(); ++wait) Sleep(1);
    TerminateProcess(process.hProcess, 1);
    // TerminateProcess returns before the process is gone; without the wait the checks below could
    // run while its files are still open.
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    FolderNotesData notes;
    ASSERT_EQ(store(maps)->read(notes), Outcome::read) << round;
    // The old name means the writer ended before the move, and then all the old notes must be
    // there. Otherwise all 60,000 new maps must be.
    if (notes.lastHighlighted == "old.map") {
      EXPECT_EQ(notes, old) << round;
    } else {
      EXPECT_EQ(notes.lastHighlighted, "new.map") << round;
      EXPECT_EQ(notes.maps.size(), 60'000u) << round;
    }
    for (const fs::path& leftover : leftovers()) {
      ++endedBeforeTheMove;
      // Removed so that the next round waits for its own writer's file; a leftover would end that
      // wait at once.
      fs::remove(leftover);
    }
    ASSERT_TRUE(store(maps)->write(old));
  }
  // At least one round must have caught the writer before its move, or the test would have shown
  // nothing about an interrupted write.
  EXPECT_GT(endedBeforeTheMove, 0);
}

TEST_F(FolderNotesStore, NewFilesLeftADayAgoAreTakenAway) {
  ASSERT_TRUE(store(maps)->write(some_notes()));
  const std::wstring name = entries()[0];
  const fs::path folder = local / "mapbrowser";
  for (const std::wstring& leftover : {name + L".new-1-1", name + L".new-2-2"}) {
    std::ofstream(folder / leftover) << "half";
  }
  // Only the first leftover is aged, to two days. The second keeps its fresh time and must stay,
  // as a new file may belong to a writer still at work.
  fs::last_write_time(folder / (name + L".new-1-1"),
                      fs::file_time_type::clock::now() - std::chrono::hours(48));
  FolderNotesData notes;
  // The only store call after the leftovers are made, so it is this read that takes the old one
  // away.
  ASSERT_EQ(store(maps)->read(notes), Outcome::read);
  EXPECT_EQ(entries(), (std::vector<std::wstring>{name, name + L".new-2-2"}));
}

}  // namespace
}  // namespace mapbrowser

// The browser's own folder work run inside the browser, by the interpreter's library, against
// the same work done by a mapshell process (the interpreter's entry naming it), over the folder
// states that only POSIX has (those of every system are in folder_work_paths_test.cpp): the
// folder after the start and after the end, the exit status and what the commands said; the
// folder read once; and the faults of the commands that run inside: a signal in the middle of
// one, a terminal that has gone while the clean-up writes to it.
// Linux only: FIFOs, links, a file size limit, a run as another user, signals.
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "console/stop_request.h"
#include "host/posix/host_tree.h"
#include "host/posix/signals.h"
#include "support/browser_session.h"
#include "support/counting_tree.h"
#include "support/folder_work_comparison.h"

namespace mapbrowser {
namespace {

using testing::BrowserSession;
namespace fs = std::filesystem;
namespace keys = testing::keys;

enum class Surroundings { plain, full_disk, unprivileged_read_only };

// The session in a child process whose files may not grow past a few kilobytes (a full disk),
// or as the user nobody in a folder that nobody may only read. -2 when there is no such user.
int run_in_child(BrowserSession& session, Surroundings surroundings) {
  const passwd* nobody = ::getpwnam("nobody");
  if (surroundings == Surroundings::unprivileged_read_only && ::geteuid() == 0 &&
      nobody == nullptr) {
    return -2;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    if (surroundings == Surroundings::full_disk) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit fileSize{2048, 2048};
      if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) ::_exit(100);
    } else if (::geteuid() == 0) {
      if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(100);
    }
    ::_exit(session.run());
  }
  int waitStatus = 0;
  ::waitpid(child, &waitStatus, 0);
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
}

struct FolderCase {
  const char* name;
  std::function<void(BrowserSession&)> make;
  Surroundings surroundings = Surroundings::plain;
};

// The case's session run in its surroundings, in the browser or with the interpreter's entry
// naming mapshell.
int run_in_surroundings(BrowserSession& session, bool inProcess, Surroundings surroundings) {
  if (surroundings == Surroundings::plain) return testing::run_in_this_process(session, inProcess);
  // The copy that another user can reach, whichever way it runs.
  session.copy_interpreter_into_folder();
  if (!inProcess) session.set_comspec((session.folder() / ".mapshell").string());
  if (surroundings == Surroundings::unprivileged_read_only) {
    fs::permissions(session.folder(), fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
  }
  const int status = run_in_child(session, surroundings);
  fs::permissions(session.folder(), fs::perms::owner_all);
  return status;
}

TEST(FolderWorkInProcess, LeavesTheFolderAsTheInterpreterProcessDoesWherePosixIsAlone) {
  const FolderCase cases[] = {
      {"dirlist.qzv a link",
       [](BrowserSession& s) {
         s.write_file("newboard.map", "board");
         s.write_file("mine.txt", "precious");
         fs::create_symlink("mine.txt", s.folder() / "dirlist.qzv");
       }},
      {"dirlist.qzv a hard link",
       [](BrowserSession& s) {
         s.write_file("newboard.map", "board");
         s.write_file("mine.txt", "precious");
         fs::create_hard_link(s.folder() / "mine.txt", s.folder() / "dirlist.qzv");
       }},
      {"dirlist.qzv a FIFO",
       [](BrowserSession& s) {
         s.write_file("newboard.map", "board");
         ASSERT_EQ(::mkfifo((s.folder() / "dirlist.qzv").c_str(), 0600), 0);
       }},
      {"case twins of newboard.map, neither spelled so",
       [](BrowserSession& s) {
         s.write_file("NEWBOARD.map", "first");
         s.write_file("newboard.MAP", "second");
       }},
      {"a folder that may only be read",
       [](BrowserSession& s) { s.write_file("newboard.map", "board"); },
       Surroundings::unprivileged_read_only},
      {"a full disk",
       [](BrowserSession& s) {
         s.write_file("newboard.map", "board");
         for (int i = 0; i < 400; ++i) s.write_file("m" + std::to_string(i) + ".map");
       },
       Surroundings::full_disk},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = [&](BrowserSession& session, bool inProcess) {
      return run_in_surroundings(session, inProcess, c.surroundings);
    };
    const testing::FolderWorkOutcome process = testing::run_folder_work(c.make, false, run);
    const testing::FolderWorkOutcome inside = testing::run_folder_work(c.make, true, run);
    if (process.status == -2) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_EQ(inside.status, process.status);
    EXPECT_EQ(inside.afterStart, process.afterStart);
    EXPECT_EQ(inside.afterEnd, process.afterEnd);
    EXPECT_EQ(inside.commandOutput, process.commandOutput);
  }
}

// The folder is read once at the start, however many maps and other files it holds, and at
// most once more by the clean-up; with the interpreter's process each command read it again.
TEST(FolderWorkInProcess, TheStartReadsTheFolderOnceAndTheEndAtMostOnce) {
  for (const int others : {0, 3000}) {
    SCOPED_TRACE(std::to_string(others) + " other files");
    BrowserSession session;
    for (int i = 0; i < 300; ++i) session.write_file("m" + std::to_string(i) + ".map", "map");
    for (int i = 0; i < others; ++i) session.write_file("data" + std::to_string(i) + ".bin");
    session.write_file("newboard.map", "board");
    int reads = 0;
    int readsAtTheStart = -1;
    session.hostTree = [&](const std::string& root) {
      return std::make_unique<testing::CountingTree>(root, reads);
    };
    session.atEachKey = [&] {
      if (readsAtTheStart < 0) readsAtTheStart = reads;
    };
    session.keys({keys::down, keys::page_down, keys::esc});
    EXPECT_EQ(session.run(), 0) << session.report;
    EXPECT_EQ(readsAtTheStart, 1);
    EXPECT_LE(reads - readsAtTheStart, 1);
    EXPECT_EQ(session.read_file("newboard.map"), "board");
  }
}

// A tree that sends the program a signal from inside one of its changes to the folder, the
// n-th rename, as a signal from outside may come at any moment of a command.
class SignallingTree : public PosixHostTree {
 public:
  SignallingTree(const std::string& root, int signal, int atRename)
      : PosixHostTree(root), signal_(signal), atRename_(atRename) {}
  FolderChange rename_entry(const std::string& hostDirectory, const std::string& oldName,
                            const std::string& newName, bool isDirectory) override {
    const FolderChange change =
        PosixHostTree::rename_entry(hostDirectory, oldName, newName, isDirectory);
    if (++renames_ == atRename_) ::kill(::getpid(), signal_);
    return change;
  }

 private:
  int signal_;
  int atRename_;
  int renames_ = 0;
};

// The signal only notes the request: the command finishes, the rest of the start too, and the
// run then ends at its first key poll with the clean-up, 128 + the signal as its status. One in
// the end's own rename changes nothing: the end is under way.
TEST(FolderWorkInProcess, ASignalInTheMiddleOfACommandIsActedOnAfterIt) {
  install_signal_policy();
  struct Case {
    const char* name;
    int signal;
    int atRename;
    int status;
    bool pageShown;
  };
  const Case cases[] = {
      {"SIGTERM in the start's rename", SIGTERM, 1, 128 + SIGTERM, false},
      {"SIGHUP in the start's rename", SIGHUP, 1, 128 + SIGHUP, false},
      {"SIGTERM in the end's rename", SIGTERM, 2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_stop_request();
    BrowserSession session;
    session.write_file("e1l1.map", "map");
    session.write_file("newboard.map", "board");
    session.hostTree = [&](const std::string& root) {
      return std::make_unique<SignallingTree>(root, c.signal, c.atRename);
    };
    int commands = 0;
    std::string listAfterStart;
    session.aroundFolderWork = [&](InProcessInterpreter& library, std::string_view command) {
      const CommandRun run = library.run_folder_work(command);
      if (++commands == 2) listAfterStart = session.read_file("dirlist.qzv");
      return run;
    };
    session.keys({keys::esc});
    EXPECT_EQ(session.run(), c.status) << session.report;
    clear_stop_request();
    // The listing after the signal was made whole, and the folder is as it began.
    EXPECT_EQ(listAfterStart, "E1L1.MAP\r\n");
    EXPECT_EQ(session.screens.size(), c.pageShown ? 1u : 0u);
    EXPECT_EQ(session.read_file("newboard.map"), "board");
    EXPECT_FALSE(session.exists("newboard.qzv"));
    EXPECT_FALSE(session.exists("dirlist.qzv"));
  }
}

// The terminal has gone while the commands write to it: every write of theirs fails, and the
// clean-up still runs to its end, at Esc and after an end that the user did not ask for, as the
// interpreter's process does it.
TEST(FolderWorkInProcess, TheCleanUpRunsToItsEndOnATerminalThatHasGone) {
  struct Case {
    const char* name;
    bool endOfKeys;  // the end of the keys: the clean-up of an end that was not asked for
  };
  for (const Case c : {Case{"Esc", false}, Case{"end of keys", true}}) {
    for (const bool inProcess : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (inProcess ? ", in the browser" : ", in mapshell"));
      BrowserSession session;
      session.write_file("e1l1.map", "map");
      // No newboard.map: the start's rename and the end's have something to say.
      session.write_file("newboard.qzv", "left over");
      if (!inProcess) session.set_comspec(testing::session_interpreter());
      session.commandOutputToClosedTerminal = true;
      session.keyboard.end_input_when_done(true);
      if (!c.endOfKeys) session.keys({keys::esc});
      EXPECT_EQ(session.run(), 0) << session.report;
      EXPECT_EQ(session.read_file("newboard.map"), "left over");
      EXPECT_FALSE(session.exists("newboard.qzv"));
      EXPECT_FALSE(session.exists("dirlist.qzv"));
    }
  }
}

}  // namespace
}  // namespace mapbrowser

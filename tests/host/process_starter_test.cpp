// The Linux process starter: what it reports for programs that cannot start, and the signal
// handling around a child that runs.
#include "host/process_starter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;

// Each test writes small shell scripts into its own temporary folder, runs them through one
// starter, and judges the run by its outcome, its exit status and the files the script left. The
// folder lives from constructor to destructor, so no test sees another's files.
class ProcessStarterTest : public ::testing::Test {
 protected:
  ProcessStarterTest() {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/mapbrowser-starter-XXXXXX";
    folder = mkdtemp(pattern);
  }
  ~ProcessStarterTest() override { fs::remove_all(folder); }

  fs::path script(const std::string& name, const std::string& body, bool executable = true) {
    const fs::path path = folder / name;
    // The unnamed stream closes at the end of this statement; Linux refuses to execute a file
    // still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), executable ? 0755 : 0644);
    return path;
  }

  fs::path folder;
  ProcessStarter starter;
};

TEST_F(ProcessStarterTest, Outcomes) {
  struct Case {
    fs::path program;
    StartOutcome outcome;
    int exitStatus;
  };
  // A child ended by a signal counts as started, with 128 plus the signal number as status: 128 +
  // 15 = 143 for SIGTERM.
  const Case cases[] = {
      {script("fails", "exit 3"), StartOutcome::started, 3},
      {script("killed", "kill -TERM $$"), StartOutcome::started, 128 + SIGTERM},
      {folder / "missing", StartOutcome::cannot_start, 0},
      {script("plain", "exit 0", false), StartOutcome::cannot_start, 0},
      {folder, StartOutcome::cannot_start, 0},
  };
  for (const Case& c : cases) {
    const CommandRun run = starter.run_and_wait(c.program, {});
    EXPECT_EQ(run.outcome, c.outcome) << c.program;
    EXPECT_EQ(run.exitStatus, c.exitStatus) << c.program;
  }
}

TEST_F(ProcessStarterTest, WaitsForTheChild) {
  const fs::path done = folder / "done";
  // The file appears only after the sleep, so a starter that returned early would find it missing.
  const fs::path program = script("slow", "sleep 0.2; : > \"$1\"");
  EXPECT_EQ(starter.run_and_wait(program, {done.string()}).outcome, StartOutcome::started);
  EXPECT_TRUE(fs::exists(done));
}

int interrupts = 0;
void count_interrupt(int) {
  ++interrupts;
}

TEST_F(ProcessStarterTest, ParentIgnoresInterruptsWhileTheChildGetsThem) {
  struct sigaction counting {};
  counting.sa_handler = &count_interrupt;
  sigemptyset(&counting.sa_mask);
  struct sigaction before {};
  sigaction(SIGINT, &counting, &before);

  // The child interrupts the parent, then itself: with default handling it dies before the
  // file is written.
  const fs::path survived = folder / "survived";
  const fs::path program =
      script("interrupt", "kill -INT $PPID; kill -QUIT $PPID; kill -INT $$; : > \"$1\"");
  EXPECT_EQ(starter.run_and_wait(program, {survived.string()}).outcome, StartOutcome::started);
  // An ignored signal stays ignored across exec, so the file would exist had the child inherited
  // that.
  EXPECT_FALSE(fs::exists(survived));
  // Zero also rules out mere blocking, which would deliver the pending signal later.
  EXPECT_EQ(interrupts, 0);

  // The program's own handling is back afterwards.
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, &count_interrupt);
  // raise returns only after the handler has run, so the count can be checked at once.
  raise(SIGINT);
  EXPECT_EQ(interrupts, 1);
  sigaction(SIGINT, &before, nullptr);
}

}  // namespace
}  // namespace mapbrowser

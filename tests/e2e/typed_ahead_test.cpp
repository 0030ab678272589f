// A great deal typed ahead at the browser in a real terminal (a long paste, a sequence that
// does not end until megabytes later): the key typed after it still acts, nothing inside a
// sequence the browser drops acts, and the browser's memory stays near what it was before.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

using namespace std::chrono_literals;
using testing::PtyOptions;
using testing::PtySession;
using namespace testing::terminal_keys;

// A figure of /proc/<pid>/status in kilobytes: VmRSS now, VmHWM the most it has been.
long status_kilobytes(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string name;
  long value = -1;
  while (status >> name) {
    if (name == field + ":") {
      status >> value;
      return value;
    }
    status.ignore(1 << 12, '\n');
  }
  return -1;
}

bool highlight_on(const PtySession& session, int column) {
  return session.cell(2, column).background == 4 &&
         session.cell(2, 1 + 17 - column).background == 0;
}

// Types this ahead of a Right arrow at a browser on a page of two maps, and waits until the
// arrow has moved the highlight: how many kilobytes more the browser took at most meanwhile.
long memory_taken_by(const std::string& typed) {
  testing::TempFolder folder{"mapbrowser-typed-ahead"};
  folder.write("e1l1.map");
  folder.write("e1l2.map");
  PtyOptions options = testing::browser_in(folder.path());
  // Under the sanitizers, freed memory is given back at once rather than held in quarantine,
  // so that the figures show what the browser holds.
  options.environment = {{"ASAN_OPTIONS", "quarantine_size_mb=0:detect_leaks=1"}};
  PtySession session(options);
  EXPECT_TRUE(session.wait_for_text("Maps found: 2")) << session.screen_text();
  // A few thousand keys first, so that the memory a run of keys takes at all is counted
  // before the measure.
  session.send(std::string(20000, 'x') + right);
  EXPECT_TRUE(session.wait_until([](const PtySession& s) { return highlight_on(s, 17); }, 60s));
  session.send(left);
  EXPECT_TRUE(session.wait_until([](const PtySession& s) { return highlight_on(s, 1); }));
  const long before = status_kilobytes(session.pid(), "VmHWM");
  EXPECT_GT(before, 0);

  session.send(typed);
  session.send(right);
  EXPECT_TRUE(session.wait_until([](const PtySession& s) { return highlight_on(s, 17); }, 60s))
      << session.screen_text();
  session.wait_idle();
  const long most = status_kilobytes(session.pid(), "VmHWM");
  session.send(esc);
  EXPECT_EQ(session.wait_exit(), 0);
  return most - before;
}

// Were they all read before acting, these keys would take over 2 MB.
TEST(TypedAhead, APasteWaitsInTheKernelAndTheKeyAfterItActs) {
  EXPECT_LT(memory_taken_by(std::string(100000, 'x')), 1024);
}

// A string that does not end within the limit is never held whole, nor read again at each read
// of the terminal: its bytes are dropped as they come.
TEST(TypedAhead, ASequenceThatDoesNotEndIsDroppedAsItComes) {
  // Right arrows inside the string would move the highlight, were they taken as keys.
  std::string rights;
  for (int i = 0; i < 1000000; ++i) rights += right;
  struct Case {
    const char* name;
    std::string typed;
  };
  const Case cases[] = {
      {"an application string", "\x1b_G" + rights + "\x1b\\"},
      {"a control sequence's parameters", "\x1b[1" + std::string(1500000, ';') + "q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LT(memory_taken_by(c.typed), 1024);
  }
}

}  // namespace
}  // namespace mapbrowser

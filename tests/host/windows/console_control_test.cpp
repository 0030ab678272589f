// The console's control events and the ends of the run they ask for.
#include "host/windows/console_control.h"

#include <gtest/gtest.h>

namespace mapbrowser::windows {
namespace {

TEST(ConsoleControl, EachEventEndsTheRunAsItsSignalDoesOnLinux) {
  struct Case {
    DWORD event;
    int request;
  };
  const Case cases[] = {
      {CTRL_C_EVENT, 2},      {CTRL_BREAK_EVENT, 2},    {CTRL_CLOSE_EVENT, 1},
      {CTRL_LOGOFF_EVENT, 1}, {CTRL_SHUTDOWN_EVENT, 1}, {7, 0},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(stop_request_for(item.event), item.request) << "event " << item.event;
  }
}

}  // namespace
}  // namespace mapbrowser::windows

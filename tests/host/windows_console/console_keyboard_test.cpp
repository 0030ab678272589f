// The console keyboard on a real console: key events typed into its input come out as PC
// keyStrings, the wait sleeps until there is input or a stop request, and a control event is
// such a request.
#include "host/windows_console/console_keyboard.h"

#include <gtest/gtest.h>

#include <thread>

#include "console/key_codes.h"
#include "console/stop_request.h"
#include "host/windows/console_control.h"
#include "support/windows/console_test_support.h"

namespace mapbrowser::windows {
namespace {

using testing::key_event;
using testing::open_console;
using testing::type;

class ConsoleKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = open_console(L"CONIN$");
    ASSERT_NE(input_, INVALID_HANDLE_VALUE) << "the tests need a console";
    FlushConsoleInputBuffer(input_);
    wakeUp_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  void TearDown() override {
    CloseHandle(wakeUp_);
    CloseHandle(input_);
    clear_stop_request();
  }

  std::vector<std::string> keys(ConsoleKeyboard& keyboard) {
    std::vector<std::string> got;
    std::string key;
    while (keyboard.poll(key) == PollStatus::key) got.push_back(key);
    return got;
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE wakeUp_ = nullptr;
};

TEST_F(ConsoleKeyboardTest, TypedEventsBecomeKeyStringsInTheirOrder) {
  ConsoleKeyboard keyboard(input_, nullptr, wakeUp_);
  type(input_, key_event(0x48, 0));                       // Up
  type(input_, key_event(0x48, 0, false));                // its release
  type(input_, key_event(0x2A, 0, true, SHIFT_PRESSED));  // Shift alone
  type(input_, key_event(0x19, L'P', true, SHIFT_PRESSED));
  type(input_, key_event(0x50, 0, true, 0, 3));  // Down held: three repeats
  type(input_, key_event(0x01, 27));             // Esc
  const std::string down = scan::extended_key(scan::down);
  EXPECT_EQ(keys(keyboard), (std::vector<std::string>{scan::extended_key(scan::up), "P", down, down,
                                                      down, "\x1b"}));
}

TEST_F(ConsoleKeyboardTest, AnEventWithoutAScanCodeIsKnownByItsVirtualKeyCode) {
  ConsoleKeyboard keyboard(input_, nullptr, wakeUp_);
  INPUT_RECORD pageDown = key_event(0, 0);
  pageDown.Event.KeyEvent.wVirtualKeyCode = VK_NEXT;
  type(input_, pageDown);
  EXPECT_EQ(keys(keyboard), (std::vector<std::string>{scan::extended_key(scan::page_down)}));
}

// A key without a keyString (Alt-Space) is a key all the same, and a letter outside code page
// 437 has one, its UTF-8 bytes; a modifier alone and a release are none.
TEST_F(ConsoleKeyboardTest, KeysWithoutAKeyStringAreKeysAllTheSame) {
  ConsoleKeyboard keyboard(input_, nullptr, wakeUp_);
  type(input_, key_event(0x38, 0, true, LEFT_ALT_PRESSED));  // Alt alone
  type(input_, key_event(0x39, L' ', true, LEFT_ALT_PRESSED));
  type(input_, key_event(0x39, L' ', false, LEFT_ALT_PRESSED));
  type(input_, key_event(0x1E, L'\u0416'));
  type(input_, key_event(0x1E, L'a'));
  std::vector<PollStatus> got;
  std::string key;
  for (PollStatus status; (status = keyboard.poll(key)) != PollStatus::none;) {
    got.push_back(status);
  }
  EXPECT_EQ(got, (std::vector<PollStatus>{PollStatus::key_without_code, PollStatus::key,
                                          PollStatus::key}));
  EXPECT_EQ(key, "a");
}

// Keys typed ahead stay in the console's buffer beyond a batch of events; a key held down for
// thousands of repeats is one event, kept once with its count. Every key still comes, in order.
TEST_F(ConsoleKeyboardTest, KeysTypedAheadWaitInTheConsole) {
  ConsoleKeyboard keyboard(input_, nullptr, wakeUp_);
  constexpr int typed = 500;
  for (int i = 0; i < typed; ++i) type(input_, key_event(0x1E, L'a'));
  type(input_, key_event(0x50, 0, true, 0, 60000));  // Down held
  type(input_, key_event(0x01, 27));
  std::string key;
  ASSERT_EQ(keyboard.poll(key), PollStatus::key);
  DWORD waiting = 0;
  ASSERT_TRUE(GetNumberOfConsoleInputEvents(input_, &waiting));
  EXPECT_GT(waiting, static_cast<DWORD>(typed / 2));
  int letters = 1;
  int downs = 0;
  while (keyboard.poll(key) == PollStatus::key && key == "a") ++letters;
  while (key == scan::extended_key(scan::down) && keyboard.poll(key) == PollStatus::key) ++downs;
  EXPECT_EQ(letters, typed);
  EXPECT_EQ(downs, 60000);
  EXPECT_EQ(key, "\x1b");
  EXPECT_EQ(keyboard.poll(key), PollStatus::none);
}

TEST_F(ConsoleKeyboardTest, DiscardDropsWhatWasTyped) {
  ConsoleKeyboard keyboard(input_, nullptr, wakeUp_);
  type(input_, key_event(0x1E, L'a'));
  type(input_, key_event(0x1F, L's'));
  keyboard.discard_pending();
  type(input_, key_event(0x20, L'd'));
  EXPECT_EQ(keys(keyboard), std::vector<std::string>{"d"});
}

TEST_F(ConsoleKeyboardTest, TheWaitEndsOnAKeyOrOnAStopRequestAndNotBefore) {
  ConsoleKeyboard keyboard(input_, nullptr, wakeUp_);
  std::thread typist([&] {
    Sleep(200);
    type(input_, key_event(0x1E, L'a'));
  });
  // As poll_key does: the wait may end on an event that is no key (a focus change, a key
  // release), which the poll then drops; it must not spin meanwhile.
  const ULONGLONG before = GetTickCount64();
  std::string key;
  int waits = 0;
  while (keyboard.poll(key) != PollStatus::key) {
    keyboard.wait();
    ++waits;
  }
  EXPECT_GE(GetTickCount64() - before, 150u);
  EXPECT_LE(waits, 5);
  EXPECT_EQ(key, "a");
  typist.join();

  std::thread stopper([&] {
    Sleep(200);
    SetEvent(wakeUp_);
  });
  for (int wakes = 0; WaitForSingleObject(wakeUp_, 0) != WAIT_OBJECT_0 && wakes < 5; ++wakes) {
    keyboard.wait();
    keyboard.poll(key);
  }
  stopper.join();
  EXPECT_EQ(WaitForSingleObject(wakeUp_, 0), WAIT_OBJECT_0);
}

TEST_F(ConsoleKeyboardTest, CtrlBreakIsAStopRequestThatWakesTheWait) {
  // wine's console sends no control events on request: the handler is called as the system
  // calls it, on a thread of its own.
  const HANDLE wakeUp = install_console_control_handler();
  ConsoleKeyboard keyboard(input_, nullptr, wakeUp);
  std::thread console([] { handle_control_event(CTRL_BREAK_EVENT); });
  keyboard.wait();  // returns only once the handler has run
  console.join();
  EXPECT_EQ(stop_request(), interrupt_request);
  ResetEvent(wakeUp);
}

}  // namespace
}  // namespace mapbrowser::windows

// The text screen drawn in the Windows console: a screen buffer of its own, 80 x 25, active
// while the browser shows its screen, written from screen memory with WriteConsoleOutputW (only
// the rows that changed). Commands are lent the user's own buffer, with the browser's last
// picture copied into it, so that they write on what the user saw; the end leaves the last
// picture there too, above the user's prompt, and gives back the buffer, modes and cursor.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "console/display.h"

namespace mapbrowser::windows {

class ConsoleDisplay : public Display {
 public:
  // The console's own buffer and input (CONOUT$ and CONIN$), whatever the standard handles
  // are redirected to.
  ConsoleDisplay(HANDLE userOutput, HANDLE input) : userOutput_(userOutput), input_(input) {}
  ~ConsoleDisplay() override;

  DisplayCursor open() override;
  void flush(const ScreenMemory& memory, const DisplayCursor& cursor) override;
  void release(Borrower borrower) override;
  CursorPosition reclaim() override;
  void restore(CursorAtEnd where) override;
  bool shows_screen() const override { return !tooSmall_; }
  void redraw() override { sizeKnown_ = false; }
  // Handed over, such rows are blank in the user's own colours, the console's at the start.
  void set_rows_handed_over_blank(const ScreenRows& rows) override { handedOverBlank_ = rows; }
  void set_folder_work_colours(std::optional<std::uint8_t> attribute) override {
    folderWorkColours_ = attribute;
  }

  // The console reported a change of its buffer's size: the next flush sets the buffer up
  // again and looks at the size.
  void note_resize() {
    sizeKnown_ = false;
    refit_ = true;
  }

 private:
  // What of the buffer the user can see: the window, as far as the console can show it.
  struct VisibleSize {
    int width, height, bufferWidth, bufferHeight;
    bool operator==(const VisibleSize&) const = default;
  };
  VisibleSize visible_size() const;
  void fit_buffer();
  void check_size();
  void write_rows(const ScreenMemory& memory, int firstRow, int lastRow);
  void write_blank_row_in_user_colours(int row);
  void show_cursor(const DisplayCursor& cursor);
  void take_keyboard();
  void give_back_user_settings();
  // Copies the screen's 25 rows between the browser's buffer and the user's, at the rows of
  // the user's buffer that hold the picture (regionTop_).
  void copy_to_user_buffer();
  void copy_from_user_buffer();
  void make_room_in_user_buffer();

  HANDLE userOutput_;
  HANDLE input_;
  HANDLE buffer_ = INVALID_HANDLE_VALUE;
  bool open_ = false;
  bool released_ = false;
  bool sizeKnown_ = false;
  bool refit_ = true;
  VisibleSize knownSize_{};
  bool tooSmall_ = false;
  bool everythingStale_ = true;
  DWORD userInputMode_ = 0;
  DWORD userOutputMode_ = 0;
  CONSOLE_CURSOR_INFO userCursor_{};
  WORD userAttributes_ = 7;
  std::optional<std::uint8_t> folderWorkColours_;
  SHORT regionTop_ = 0;
  ScreenMemory shown_{};
  DisplayCursor shownCursor_{0, 0, false, -1};
  // Until the browser changes a cell after a command, the command's output stays on view.
  bool commandOutputShown_ = false;
  ScreenMemory memoryAtRelease_{};
  ScreenRows handedOverBlank_{};
  ScreenRows shownInUserColours_{};  // shown_ does not tell these rows' cells
};

}  // namespace mapbrowser::windows

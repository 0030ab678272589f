// A display that only remembers what it was last asked to show. The tests read it, and the
// program uses it when there is no terminal at all.
#pragma once

#include <optional>

#include "console/display.h"

namespace mapbrowser {

class MemoryDisplay : public Display {
 public:
  DisplayCursor open() override;
  void flush(const ScreenMemory& memory, const DisplayCursor& cursor) override;
  void release(Borrower borrower) override;
  CursorPosition reclaim() override;
  void restore(CursorAtEnd where) override;

  // What the display shows: the cells and the cursor of the last flush.
  const ScreenMemory& shown() const { return shown_; }
  const DisplayCursor& shown_cursor() const { return shownCursor_; }

  // Where the display's cursor is found at open, and after every later command (by default a
  // command leaves it where the release showed it).
  void set_cursor_found(DisplayCursor cursor) { found_ = cursor; }
  void set_cursor_after_command(CursorPosition position) { afterCommand_ = position; }

  bool released() const { return released_; }
  bool restored() const { return restored_; }
  CursorAtEnd cursor_at_end() const { return cursorAtEnd_; }
  int flushes() const { return flushes_; }
  int commands() const { return commands_; }

 private:
  ScreenMemory shown_{};
  DisplayCursor shownCursor_{};
  DisplayCursor found_{};
  std::optional<CursorPosition> afterCommand_;
  CursorPosition atRelease_{};
  bool released_ = false;
  bool restored_ = false;
  CursorAtEnd cursorAtEnd_ = CursorAtEnd::at_output;
  int flushes_ = 0;
  int commands_ = 0;
};

}  // namespace mapbrowser

// The text screen drawn on the user's terminal: the main screen, from its top-left corner, with
// a notice instead when the terminal is smaller than 80 x 25.
#pragma once

#include "console/display.h"
#include "host/screen_renderer.h"
#include "host/terminal.h"

namespace mapbrowser {

class TerminalDisplay : public Display {
 public:
  explicit TerminalDisplay(Terminal& terminal) : terminal_(terminal) {}
  ~TerminalDisplay() override;

  DisplayCursor open() override;
  void flush(const ScreenMemory& memory, const DisplayCursor& cursor) override;
  void release() override;
  CursorPosition reclaim() override;
  void restore(CursorAtEnd where) override;

 private:
  void check_size();

  Terminal& terminal_;
  ScreenRenderer renderer_;
  std::string frame_;
  bool open_ = false;
  bool sizeKnown_ = false;
  bool tooSmall_ = false;
  CursorPosition lastCursor_{};
  // What the screen held when a command was given the terminal. Until the browser changes a
  // cell, the terminal keeps showing whatever the command left on it.
  ScreenMemory memoryAtRelease_{};
  ScreenMemory lastFlushed_{};
  bool commandOutputShown_ = false;
  DisplayCursor cursorAfterCommand_{};
};

}  // namespace mapbrowser

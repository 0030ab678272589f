// The text screen drawn on the user's terminal: the main screen, from its top-left corner, with
// a notice instead when the terminal is smaller than 80 x 25; glyphs and colours as the
// terminal's capabilities allow.
#pragma once

#include "console/display.h"
#include "host/terminal/screen_renderer.h"
#include "host/terminal/terminal.h"
#include "host/terminal/terminal_capabilities.h"

namespace mapbrowser {

class TerminalDisplay : public Display {
 public:
  TerminalDisplay(Terminal& terminal, const TerminalCapabilities& capabilities)
      : terminal_(terminal),
        renderer_(capabilities.glyphs, capabilities.colours, capabilities.backColourErase) {}
  ~TerminalDisplay() override;

  DisplayCursor open() override;
  void flush(const ScreenMemory& memory, const DisplayCursor& cursor) override;
  void release(Borrower borrower) override;
  CursorPosition reclaim() override;
  std::optional<CursorPosition> reclaim_without_asking() override;
  CursorPosition command_cursor() override;
  void restore(CursorAtEnd where) override;
  bool shows_screen() const override { return !tooSmall_; }
  void redraw() override;
  void set_rows_handed_over_blank(const ScreenRows& rows) override {
    renderer_.set_rows_in_default_colours(rows);
  }

 private:
  void check_size();

  Terminal& terminal_;
  ScreenRenderer renderer_;
  std::string frame_;
  bool open_ = false;
  bool sizeKnown_ = false;
  bool tooSmall_ = false;
  bool redrawRequested_ = false;
  CursorPosition lastCursor_{};
  // What the screen held when a command was given the terminal. Until the browser changes a
  // cell, the terminal keeps showing whatever the command left on it.
  ScreenMemory memoryAtRelease_{};
  ScreenMemory lastFlushed_{};
  bool commandOutputShown_ = false;
  DisplayCursor cursorAfterCommand_{};
};

}  // namespace mapbrowser

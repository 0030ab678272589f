#include "host/terminal/terminal_display.h"

#include <algorithm>

namespace mapbrowser {
namespace {

constexpr std::string_view hide_cursor = "\x1b[?25l";
constexpr std::string_view reset_colours = "\x1b[0m";

// Whether `after` is `before` with the text window (rows 1 to 24) scrolled up by one row and
// a blank row 24 in grey on black: the line end that the screen gives when a command leaves the
// cursor on row 25. The terminal can scroll the same rows itself, so that what the command
// wrote moves with them rather than being drawn over.
bool window_scrolled_up(const ScreenMemory& before, const ScreenMemory& after) {
  constexpr int window_bytes = (screen_rows - 1) * bytes_per_row;
  constexpr int new_row = window_bytes - bytes_per_row;
  for (int offset = new_row; offset < window_bytes; offset += 2) {
    if (after[offset] != ' ' || after[offset + 1] != 7) return false;
  }
  const auto last = before.begin() + window_bytes;
  return std::equal(before.begin() + bytes_per_row, last, after.begin()) &&
         std::equal(last, before.end(), after.begin() + window_bytes);
}

CursorPosition clamped(CursorPosition position) {
  return {std::clamp(position.row, 1, screen_rows), std::clamp(position.column, 1, screen_columns)};
}

}  // namespace

TerminalDisplay::~TerminalDisplay() {
  if (open_) restore(CursorAtEnd::at_output);
}

DisplayCursor TerminalDisplay::open() {
  terminal_.enter_raw();
  terminal_.write_all(hide_cursor);
  renderer_.invalidate();
  sizeKnown_ = false;
  open_ = true;
  // Where the cursor stands is asked only if output needs it: a run starts by clearing the
  // screen, and over a slow link the answer would hold up the first screen by a round trip.
  lastCursor_ = {1, 1};
  return {0, 0, true, 0};
}

void TerminalDisplay::check_size() {
  const bool resized = terminal_.take_resize();
  if (sizeKnown_ && !resized && !redrawRequested_) return;
  sizeKnown_ = true;
  const TerminalSize size = terminal_.size();
  const bool small = size.rows < screen_rows || size.columns < screen_columns;
  renderer_.set_screen_fills_terminal(size.rows == screen_rows && size.columns == screen_columns);
  // A change of size may have moved, reflowed or pushed down what the terminal showed, also
  // beside and below the screen's cells: the whole terminal is cleared before the repaint. The
  // notice, which stands in for a screen that cannot be shown in part (its rows would wrap into
  // each other), replaces everything too.
  const bool clear = resized || redrawRequested_ || small || tooSmall_;
  std::string out;
  if (clear) {
    out = "\x1b[0m\x1b[H\x1b[2J";
    renderer_.invalidate();
    commandOutputShown_ = false;
  }
  if (small) {
    out += "The screen needs a terminal of 80 x 25; this one is " + std::to_string(size.columns) +
           " x " + std::to_string(size.rows) + ".\r\nKeys are ignored until it is large enough.";
  }
  if (tooSmall_ && !small) {
    // Keys typed while the notice showed and not yet taken are dropped too, not kept for the
    // screen that now appears.
    terminal_.read_input();
    terminal_.decoder().discard_pending();
  }
  tooSmall_ = small;
  redrawRequested_ = false;
  terminal_.write_all(out);
}

void TerminalDisplay::redraw() {
  // The size is asked again too, in case a resize went unnoticed.
  redrawRequested_ = true;
}

void TerminalDisplay::flush(const ScreenMemory& memory, const DisplayCursor& cursor) {
  if (!open_) return;
  terminal_.follow_stop_and_continue();
  check_size();
  // Row 0: the cursor stays where the last command left it, not known here.
  const bool whereLeft = cursor.row == 0;
  if (!whereLeft) lastCursor_ = {cursor.row, cursor.column};
  if (tooSmall_) return;
  frame_.clear();
  if (commandOutputShown_ && memory != memoryAtRelease_ &&
      window_scrolled_up(memoryAtRelease_, memory)) {
    // Scroll rows 1 to 24 in default colours; setting and clearing the margins moves the
    // cursor, which is placed again below.
    frame_ += "\x1b[0m\x1b[1;24r\x1b[24;1H\n\x1b[r";
    memoryAtRelease_ = memory;
    cursorAfterCommand_ = {0, 0, false, -1};
  }
  if (commandOutputShown_ && memory == memoryAtRelease_) {
    // Nothing drawn since the command: its output stays; only the cursor follows, when moved.
    if (cursor == cursorAfterCommand_ && frame_.empty()) return;
    if (!whereLeft) {
      frame_ += "\x1b[" + std::to_string(cursor.row) + ";" + std::to_string(cursor.column) + "H";
      renderer_.set_terminal_cursor(cursor.row, cursor.column, cursor.visible);
    }
    frame_ += cursor.visible ? "\x1b[?25h" : "\x1b[?25l";
    cursorAfterCommand_ = cursor;
  } else {
    commandOutputShown_ = false;
    renderer_.render(memory, cursor, frame_);
    lastFlushed_ = memory;
  }
  terminal_.write_all(frame_);
}

void TerminalDisplay::release(Borrower borrower) {
  // The command starts in the terminal's own colours, at the cursor the last flush showed.
  terminal_.write_all(reset_colours);
  renderer_.invalidate();
  if (!commandOutputShown_) memoryAtRelease_ = lastFlushed_;
  if (borrower == Borrower::folder_work) {
    terminal_.lend_output_only();
  } else {
    terminal_.leave_raw();
  }
}

CursorPosition TerminalDisplay::reclaim() {
  reclaim_without_asking();
  return command_cursor();
}

std::optional<CursorPosition> TerminalDisplay::reclaim_without_asking() {
  terminal_.enter_raw();
  terminal_.write_all(hide_cursor);
  renderer_.invalidate();
  // A resize while the command ran is seen at the next flush; the size is asked again anyway.
  sizeKnown_ = false;
  commandOutputShown_ = true;
  cursorAfterCommand_ = {0, 0, false, -1};  // not known: the first flush places it
  return std::nullopt;
}

CursorPosition TerminalDisplay::command_cursor() {
  const auto answer = terminal_.ask_cursor();
  const CursorPosition position = clamped(answer.value_or(lastCursor_));
  if (answer) renderer_.set_terminal_cursor(answer->row, answer->column, false);
  lastCursor_ = position;
  return position;
}

void TerminalDisplay::restore(CursorAtEnd where) {
  if (!open_) return;
  open_ = false;
  terminal_.write_all(reset_colours);
  // From the start of the last row, in the terminal's own colours.
  if (where == CursorAtEnd::below_screen) terminal_.write_all("\r\n");
  terminal_.write_all("\x1b[?25h");
  terminal_.drain_input();
  terminal_.leave_raw();
}

}  // namespace mapbrowser

/*
 * Keeps the text screen as character and attribute bytes and hands them to the display only at a
 * flush, so printing by itself draws nothing there. Printed text passes through the fit rule, then
 * cell by cell through the deferred wrap, and line ends scroll the memory. After a command the
 * output position may be unknown; code that depends on it settles it first, which asks the display
 * once, while code that sets it outright drops the question. Lending the display flushes before
 * releasing it, and taking it back reads the position again. A second copy of the memory is what
 * flushes show once an error report is kept.
 */
#include "console/text_screen.h"

#include <algorithm>
#include <cstring>

#include "console/number_text.h"
#include "console/pc_colors.h"

namespace mapbrowser {
namespace {
// Line ends stop here, so row 25 keeps its text while the rows above it scroll. Output reaches row
// 25 through move_cursor, console output or a cursor that the display reports there.
constexpr int last_window_row = 24;
constexpr std::uint8_t blank = 32;
// Grey on black: the PC's blank screen, which a terminal shows in its own colours when the
// browser hands it over.
constexpr std::uint8_t plain_blank_attribute = 7;
}  // namespace

TextScreen::TextScreen(Display& display) : display_(display) {
  for (int offset = 0; offset < screen_memory_size; offset += 2) {
    screenMemory_[offset] = blank;
    screenMemory_[offset + 1] = 7;
  }
}

void TextScreen::open_screen() {
  const DisplayCursor found = display_.open();
  // Row 0 means the place is not known yet. The clamps below then give a provisional row 1, which
  // settle_output_position replaces.
  positionPending_ = found.row == 0;
  pendingSinceOpen_ = positionPending_;
  outputRow_ = std::clamp(found.row, 1, screen_rows);
  outputColumn_ = std::clamp(found.column, 1, screen_columns);
  foregroundColor_ = 7;
  backgroundColor_ = 0;
  textAttribute_ = 7;
  reportKept_ = false;
  // Kept because release_screen sets the shape to 0 for the borrower; restore_screen puts this one
  // back.
  startShape_ = found.shape;
  displayCursor_ = {outputRow_, outputColumn_, true, found.shape};
}

void TextScreen::show_cursor_at_output() {
  settle_output_position();
  // A full row (column 81) shows its cursor on the last cell.
  displayCursor_.row = outputRow_;
  displayCursor_.column = std::min(outputColumn_, screen_columns);
  displayCursor_.visible = true;
}

void TextScreen::release_screen(Borrower borrower) {
  if (borrower == Borrower::folder_work) {
    // Where the output stands, or stood before the last command when that is not asked: the
    // folder work writes on cells of one colour, the scan's screen or the blank below the
    // credits.
    const int column = std::min(outputColumn_, screen_columns);
    const bool blankRow = blankSinceClear_[static_cast<std::size_t>(outputRow_ - 1)];
    const ScreenMemory& shown = reportKept_ ? memoryAtReport_ : screenMemory_;
    // The + 1 picks the attribute byte. With row 3 and column 81, the column is cut to 80, the
    // cell starts at 478 and its colour is at 479.
    display_.set_folder_work_colours(
        blankRow ? std::nullopt
                 : std::optional<std::uint8_t>(shown[cell_offset(outputRow_, column) + 1]));
  }
  if (positionPending_ && borrower == Borrower::folder_work) {
    // Row 0: shown where the terminal has it, the last command's end.
    displayCursor_ = {0, 0, true, 0};
  } else {
    show_cursor_at_output();
  }
  displayCursor_.shape = 0;
  flush_for_hand_over();
  display_.release(borrower);
}

// The display is told of the blank rows for this one flush only; the set is emptied afterwards so
// that an ordinary flush does not carry it.
void TextScreen::flush_for_hand_over() {
  display_.set_rows_handed_over_blank(blankSinceClear_);
  flush_display(true);
  display_.set_rows_handed_over_blank({});
}

void TextScreen::take_display_back() {
  positionPending_ = false;
  pendingSinceOpen_ = false;
  const CursorPosition left = display_.reclaim();
  outputRow_ = std::clamp(left.row, 1, screen_rows);
  outputColumn_ = std::clamp(left.column, 1, screen_columns);
  displayCursor_.visible = false;
}

void TextScreen::reclaim_screen() {
  const std::optional<CursorPosition> left = display_.reclaim_without_asking();
  displayCursor_.visible = false;
  pendingSinceOpen_ = false;
  // Without an answer the old row and column stay in place, unreliable until
  // settle_output_position asks.
  if (!left) {
    positionPending_ = true;
    return;
  }
  outputRow_ = std::clamp(left->row, 1, screen_rows);
  outputColumn_ = std::clamp(left->column, 1, screen_columns);
  // A command that ended on row 25 gets its line end here: rows 1 to 24 scroll up and output goes
  // on at row 24, column 1. After a kept report the position must stay where the cursor is.
  if (outputRow_ == screen_rows && !reportKept_) new_line();
}

void TextScreen::settle_output_position() {
  if (!positionPending_) return;
  // Lowered before anything else because new_line below settles the position too, and would come
  // back here without end.
  positionPending_ = false;
  const CursorPosition left = display_.command_cursor();
  outputRow_ = std::clamp(left.row, 1, screen_rows);
  outputColumn_ = std::clamp(left.column, 1, screen_columns);
  // flush_display can arrive here with displayCursor_ already chosen, so the place found is copied
  // into it as well. No command has run, so no line end is due.
  if (pendingSinceOpen_) {
    pendingSinceOpen_ = false;
    displayCursor_.row = outputRow_;
    displayCursor_.column = outputColumn_;
    return;
  }
  if (outputRow_ == screen_rows && !reportKept_) new_line();
}

void TextScreen::reclaim_screen_after_output() {
  take_display_back();
}

void TextScreen::keep_report_on_screen() {
  // A second call must not replace the first copy with a screen drawn on since.
  if (reportKept_) return;
  reportKept_ = true;
  memoryAtReport_ = screenMemory_;
}

void TextScreen::restore_screen(CursorAtEnd where) {
  show_cursor_at_output();
  if (where == CursorAtEnd::below_screen) {
    displayCursor_.row = screen_rows;
    displayCursor_.column = 1;
  }
  displayCursor_.shape = startShape_;
  flush_for_hand_over();
  display_.restore(where);
}

void TextScreen::flush() {
  flush_display(false);
}

void TextScreen::flush_display(bool beforeHandOver) {
  // Nothing has placed the cursor since the start: the display must show it where it was.
  if (pendingSinceOpen_) settle_output_position();
  const ScreenMemory& shown = reportKept_ ? memoryAtReport_ : screenMemory_;
  if (beforeHandOver) {
    display_.flush_before_hand_over(shown, displayCursor_);
  } else {
    display_.flush(shown, displayCursor_);
  }
}

// Takes the values unchecked, so callers pass a cell on the screen. Placing the cursor makes any
// unanswered question about its position needless, so both flags fall.
void TextScreen::set_output_position(int row, int column) {
  positionPending_ = false;
  pendingSinceOpen_ = false;
  outputRow_ = row;
  outputColumn_ = column;
  displayCursor_.visible = false;
}

void TextScreen::clear_screen() {
  display_.hide_picture();
  for (int offset = 0; offset < screen_memory_size; offset += 2) {
    screenMemory_[offset] = blank;
    screenMemory_[offset + 1] = textAttribute_;
  }
  // Only rows cleared in this attribute match the terminal's own blank; a clear in other colours
  // has to be handed over as drawn cells.
  if (textAttribute_ == plain_blank_attribute) {
    blankSinceClear_.set();
  } else {
    blankSinceClear_.reset();
  }
  set_output_position(1, 1);
}

void TextScreen::set_colors(int foreground, int background) {
  foregroundColor_ = foreground;
  backgroundColor_ = background;
  // Foreground 30 on background 1 gives 1 * 16 + 14 = 30, and 128 more for the blink bit makes
  // 158.
  int attribute = (background % 8) * 16 + (foreground % 16);
  if (foreground >= 16) attribute += 128;
  textAttribute_ = static_cast<std::uint8_t>(attribute);
}

void TextScreen::move_cursor(int row, int column) {
  set_output_position(std::clamp(row, 1, screen_rows), std::clamp(column, 1, screen_columns));
}

void TextScreen::put_char(std::uint8_t character) {
  settle_output_position();
  // The wrap waits for the next character: after column 80 the position rests at 81, so a full row
  // followed by a line end moves down once, not twice.
  if (outputColumn_ > screen_columns) new_line();
  const int offset = cell_offset(outputRow_, outputColumn_);
  screenMemory_[offset] = character;
  screenMemory_[offset + 1] = textAttribute_;
  note_drawn(outputRow_);
  ++outputColumn_;
}

void TextScreen::new_line() {
  settle_output_position();
  outputColumn_ = 1;
  if (outputRow_ >= last_window_row) {
    outputRow_ = last_window_row;
    scroll_up(last_window_row, textAttribute_);
  } else {
    ++outputRow_;
  }
  displayCursor_.visible = false;
}

void TextScreen::scroll_up(int lastRow, std::uint8_t blankAttribute) {
  // Source and target overlap, hence memmove. For row 24 it moves 23 * 160 = 3680 bytes.
  std::memmove(&screenMemory_[0], &screenMemory_[bytes_per_row],
               static_cast<std::size_t>((lastRow - 1) * bytes_per_row));
  // The blank marks move with their rows; otherwise a drawn row could be handed over as blank.
  for (int row = 1; row < lastRow; ++row) {
    blankSinceClear_[static_cast<std::size_t>(row - 1)] =
        blankSinceClear_[static_cast<std::size_t>(row)];
  }
  blankSinceClear_[static_cast<std::size_t>(lastRow - 1)] = blankAttribute == plain_blank_attribute;
  const int rowStart = cell_offset(lastRow, 1);
  for (int offset = rowStart; offset < rowStart + bytes_per_row; offset += 2) {
    screenMemory_[offset] = blank;
    screenMemory_[offset + 1] = blankAttribute;
  }
}

void TextScreen::fit(std::size_t length) {
  settle_output_position();
  // At column 71 there are 10 cells left, so 11 characters start a new line; at column 81 there
  // are none. Text longer than a row stays put at column 1 and is wrapped by put_char.
  const std::size_t cellsLeft = static_cast<std::size_t>(screen_columns + 1 - outputColumn_);
  if (length > cellsLeft && outputColumn_ != 1) new_line();
}

void TextScreen::print_text(std::string_view text) {
  // Printing nothing returns before fit, so it does not make the display ask for the cursor.
  if (text.empty()) return;
  fit(text.size());
  for (const char byte : text) put_char(static_cast<std::uint8_t>(byte));
}

void TextScreen::print_line(std::string_view text) {
  print_text(text);
  new_line();
}

void TextScreen::print_number(std::int16_t value) {
  print_text(number_text(value));
}
void TextScreen::print_number(Single value) {
  print_text(number_text(value));
}

void TextScreen::print_number_line(std::int16_t value) {
  print_number(value);
  new_line();
}

void TextScreen::print_number_line(Single value) {
  print_number(value);
  new_line();
}

void TextScreen::tab_to(int column) {
  // Columns past 80 wrap round: 85 becomes 5, and 0 or less becomes 1. If the output is already
  // beyond the target, the spaces start on the next line, and they overwrite the cells they cross.
  const int target = column <= 0 ? 1 : ((column - 1) % screen_columns) + 1;
  settle_output_position();
  if (outputColumn_ > target) new_line();
  while (outputColumn_ < target) put_char(blank);
}

std::uint8_t TextScreen::read_screen_byte(std::uint16_t offset) const {
  return offset < screen_memory_size ? screenMemory_[offset] : 0;
}

void TextScreen::write_screen_byte(std::uint16_t offset, std::uint8_t value) {
  // A changed cell is drawn, and the display then places its cursor: it needs the position.
  settle_output_position();
  if (offset < screen_memory_size) {
    screenMemory_[offset] = value;
    // Offsets count from 0 and rows from 1: 3999 / 160 + 1 is row 25. Changing only an attribute
    // byte also ends the row's blank state.
    note_drawn(offset / bytes_per_row + 1);
  }
}

void TextScreen::write_console_output(std::string_view bytes) {
  settle_output_position();
  for (const char byte : bytes) {
    if (byte == '\r') {
      outputColumn_ = 1;
    } else if (byte == '\n') {
      if (outputRow_ < screen_rows) {
        // The column is kept, so a line feed without a carriage return continues further down in
        // the same column.
        ++outputRow_;
      } else {
        // The terminal scrolls the whole screen, and its new row is plain light grey.
        scroll_up(screen_rows, static_cast<std::uint8_t>(
                                   pc_color::attribute(pc_color::light_grey, pc_color::black)));
      }
    } else {
      if (outputColumn_ > screen_columns) {
        outputColumn_ = 1;
        // Reuses the line feed branch, so a wrap on row 25 scrolls all 25 rows, unlike new_line.
        write_console_output("\n");
      }
      screenMemory_[cell_offset(outputRow_, outputColumn_)] = static_cast<std::uint8_t>(byte);
      note_drawn(outputRow_);
      ++outputColumn_;
    }
  }
  show_cursor_at_output();
}

}  // namespace mapbrowser

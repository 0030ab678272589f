// The one 80 x 25 colour text screen: its screen memory, the output position and colours, and
// the output rules that decide where every printed text lands (the deferred move after column
// 80, the fit rule, the line end and the scrolling of rows 1 to 24).
#pragma once

#include <cstdint>
#include <string_view>

#include "console/display.h"
#include "console/numbers.h"
#include "console/screen_memory.h"

namespace mapbrowser {

class TextScreen {
 public:
  explicit TextScreen(Display& display);

  // Taking over, lending and giving back the display.
  void open_screen();
  void release_screen(Borrower borrower = Borrower::user_program);
  void reclaim_screen();
  // Takes the display back after output that is not a command's (the error report): the output
  // position is where that output left the cursor, without the line end that a command ending
  // on row 25 gets, so the screen memory stays as drawn.
  void reclaim_screen_after_output();
  // The run's error report has been written over the screen: the run is ending, and nothing
  // after it may draw over the report. From here on a flush shows the screen as it stood when
  // the report was written (so the display only places the cursor), and the output position
  // follows the terminal's cursor, wherever the report and what came after it left it.
  void keep_report_on_screen();
  void restore_screen(CursorAtEnd where = CursorAtEnd::at_output);

  void clear_screen();
  void set_colors(int foreground, int background);
  void move_cursor(int row, int column);
  void print_text(std::string_view text);
  void print_line(std::string_view text);
  void print_number(std::int16_t value);
  void print_number(Single value);
  void print_number_line(std::int16_t value);
  void print_number_line(Single value);
  void tab_to(int column);

  // Offsets from 4000 on reach nothing: reads give 0, writes are dropped.
  std::uint8_t read_screen_byte(std::uint16_t offset) const;
  void write_screen_byte(std::uint16_t offset, std::uint8_t value);

  // Output that is not the screen's own: the system's standard output when it is this screen.
  // Characters keep the attribute of their cell; CR goes to column 1, LF one row down, scrolling
  // the whole screen at the bottom.
  void write_console_output(std::string_view bytes);

  // Shows on the display what changed since the last flush.
  void flush();
  // Draws the whole screen again at the next flush, as it stands.
  void redraw() { display_.redraw(); }
  // A drawing that a display able to show images lays over these rows, until hide_picture or
  // clear_screen; the cells must hold the same drawing.
  void show_picture(const MapPicture& picture, const PictureFrame& frame, const PictureRows& rows) {
    display_.show_picture(picture, frame, rows);
  }
  void hide_picture() { display_.hide_picture(); }
  // True while the display lays the drawing over the cells as an image.
  bool shows_picture() const { return display_.shows_picture(); }
  // False while the display cannot show the screen (the terminal is too small).
  bool shown() const { return display_.shows_screen(); }
  // Makes the next flush show the cursor at the output position, where a prompt waits.
  void show_cursor() { show_cursor_at_output(); }

  int outputRow() {
    settle_output_position();
    return outputRow_;
  }
  int outputColumn() {
    settle_output_position();
    return outputColumn_;
  }
  int foregroundColor() const { return foregroundColor_; }
  int backgroundColor() const { return backgroundColor_; }
  std::uint8_t textAttribute() const { return textAttribute_; }
  const ScreenMemory& screenMemory() const { return screenMemory_; }
  const DisplayCursor& displayCursor() const { return displayCursor_; }

 private:
  void put_char(std::uint8_t character);
  void new_line();
  // Moves rows 2 to `lastRow` up by one and blanks `lastRow` in this attribute.
  void scroll_up(int lastRow, std::uint8_t blankAttribute);
  void fit(std::size_t length);
  void set_output_position(int row, int column);
  void show_cursor_at_output();
  void take_display_back();
  // A flush that hands the display over: the rows still blank from a clear in grey on black go
  // with it as the display's own blank rows.
  void flush_for_hand_over();
  // The flush itself; before a hand-over the display may send it with the hand-over.
  void flush_display(bool beforeHandOver);
  void note_drawn(int row) { blankSinceClear_.reset(static_cast<std::size_t>(row - 1)); }
  // After a command whose end position was not asked for: asks now, and gives the line end that
  // a command ending on row 25 gets, as reclaim_screen would have. At the start of the run the
  // position is taken as it is.
  void settle_output_position();

  Display& display_;
  ScreenMemory screenMemory_{};
  int outputRow_ = 1;
  int outputColumn_ = 1;
  int foregroundColor_ = 7;
  int backgroundColor_ = 0;
  std::uint8_t textAttribute_ = 7;
  DisplayCursor displayCursor_{};
  int startShape_ = 0;
  // The rows that clear_screen left blank in grey on black and nothing has drawn on since.
  ScreenRows blankSinceClear_{};
  bool reportKept_ = false;  // keep_report_on_screen: memoryAtReport_ is what is shown
  ScreenMemory memoryAtReport_{};
  bool positionPending_ = false;   // the output position is where the last command left it
  bool pendingSinceOpen_ = false;  // ... or, before any output, where the run found the cursor
};

}  // namespace mapbrowser

// What the text screen needs of the device that shows it. The screen keeps the cells; a display
// only presents them: a terminal, or memory in the tests.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>

#include "console/map_picture.h"
#include "console/picture_frame.h"
#include "console/screen_memory.h"

namespace mapbrowser {

// Where the end of the run leaves the cursor: where the output stopped (after the credits or the
// report), or at the start of the line below the screen (after an end by a signal or by the end
// of redirected keys, which may come in the middle of a page), where the user's shell goes on.
enum class CursorAtEnd { at_output, below_screen };

// Who borrows the display for a command. A program of the user's gets the terminal as the user
// set it up, and starts where the output stands. The browser's own folder work reads no keys and
// writes at most a message: it starts where the command before it ended, and the keys typed
// meanwhile stay plain keys for the browser (no signal from the terminal, no echo over the
// screen); so no key can reach the command while it is being started.
enum class Borrower { user_program, folder_work };

// A set of the screen's rows: bit 0 is row 1.
using ScreenRows = std::bitset<screen_rows>;

// The rows that a drawing is fitted to, and the first of them that an image of it covers: the
// rows above are left to the cells' text.
struct PictureRows {
  int first = 0;
  int last = 0;
  int imageFirst = 0;
};

class Display {
 public:
  virtual ~Display() = default;

  // The rows that the screen cleared in grey on black, the PC's own blank screen, and nothing
  // drew on since, for the flush before a hand-over (a command, the end of the run): a display
  // with colours of the user's own (a terminal's default foreground and background) shows them
  // as its own blank rows, in which whatever comes next is written; any other shows them as
  // they are. Empty for every other flush.
  virtual void set_rows_handed_over_blank(const ScreenRows& /*rows*/) {}

  // Takes the display over at the start of the run. Returns where its cursor stands and the
  // shape it has, which the end of the run puts back. Row 0 where finding the position would
  // cost a round trip to a terminal: command_cursor() tells it when output needs it, and the
  // clear screen that a run starts with makes it needless.
  virtual DisplayCursor open() = 0;

  // Makes the display show these cells and this cursor; only what changed since the last flush
  // needs to be sent.
  virtual void flush(const ScreenMemory& memory, const DisplayCursor& cursor) = 0;

  // The colours in which the browser's own folder work writes at the next release, as DOS
  // writes into the screen's cells: those of the cell where its output starts (the scan's
  // yellow on red). None for a row handed over blank, which is in the display's own colours as
  // for a program of the user's; a display without colours of the user's ignores it.
  virtual void set_folder_work_colours(std::optional<std::uint8_t> /*attribute*/) {}

  // The flush before a hand-over, which release or restore follows at once: a display may keep
  // what it would send, for the hand-over to send with its own.
  virtual void flush_before_hand_over(const ScreenMemory& memory, const DisplayCursor& cursor) {
    flush(memory, cursor);
  }

  // Lends the display to a command, after a flush: the user's settings are back until reclaim.
  virtual void release(Borrower borrower) = 0;

  // Takes the display back after a command. Returns where the command left the cursor; the next
  // flush redraws everything, since the command may have written anywhere.
  virtual CursorPosition reclaim() = 0;

  // Takes the display back as reclaim does, but where finding out where the command left the
  // cursor costs a question to the terminal, and so a round trip, leaves the question for
  // command_cursor(): nothing is returned then, and the screen asks only when its output needs
  // the position (a clear screen or a cursor move makes the answer needless).
  virtual std::optional<CursorPosition> reclaim_without_asking() { return reclaim(); }
  // Where the last command left the cursor, after a reclaim_without_asking that did not say.
  virtual CursorPosition command_cursor() { return {}; }

  // Whether the user sees the screen now. A terminal too small for it shows a notice instead,
  // and keys typed meanwhile are dropped rather than acting on a screen nobody saw.
  virtual bool shows_screen() const { return true; }

  // The next flush draws every cell again, over whatever the display shows now (another
  // program's writes, a garbled terminal).
  virtual void redraw() {}

  // Lays this drawing, in this frame, over its rows from the next flush on, where the display
  // can show images, at its own pixel size: the cells under it stay the screen's one picture and
  // show the same drawing everywhere else. Until hide_picture or the next show_picture.
  virtual void show_picture(const MapPicture& /*picture*/, const PictureFrame& /*frame*/,
                            const PictureRows& /*rows*/) {}
  // Takes the drawing away at the next flush, so that nothing of it stays over the cells.
  virtual void hide_picture() {}
  // True while the drawing last given is laid over the cells as an image.
  virtual bool shows_picture() const { return false; }

  // Gives the display back for good at the end of the run, after a last flush that showed the
  // cursor at the output position, or on the screen's last row for below_screen.
  virtual void restore(CursorAtEnd where) = 0;
};

}  // namespace mapbrowser

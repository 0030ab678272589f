#include "host/terminal/terminal_display.h"

#include <algorithm>

#include "console/picture_raster.h"
#include "host/terminal/terminal_images.h"

namespace mapbrowser {
namespace {

constexpr std::string_view hide_cursor = "\x1b[?25l";
// The id of the map view's kitty image: there is never more than one.
constexpr int image_id = 2401;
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

TerminalDisplay::TerminalDisplay(Terminal& terminal, const TerminalCapabilities& capabilities)
    : terminal_(terminal),
      colourMode_(capabilities.colours),
      renderer_(capabilities.glyphs, capabilities.colours, capabilities.backColourErase),
      imagesAllowed_(capabilities.images) {
  // A kitty image stays over whatever the shell writes while the program is stopped: it goes
  // first, as it goes for a command, and comes back with the whole screen at the continue.
  terminal_.on_stop([this] {
    std::string out;
    remove_image(out);
    terminal_.write_all(out);
  });
}

TerminalDisplay::~TerminalDisplay() {
  terminal_.on_stop(nullptr);
  if (open_) restore(CursorAtEnd::at_output);
}

DisplayCursor TerminalDisplay::open() {
  terminal_.enter_raw();
  // Goes out with the first frame.
  terminal_.queue(hide_cursor);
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
    // The image goes with the cells, and comes again after them; at a size asked anew, since
    // a change of font changes the cells' pixels and perhaps nothing else.
    remove_image(out);
    if (resized && imageKind_ != ImageKind::none) cellsStale_ = true;
    if (picture_ && (pendingImage_.empty() || cellsStale_) && !small) make_image();
  }
  if (small) {
    out += "The screen needs a terminal of 80 x 25; this one is " + std::to_string(size.columns) +
           " x " + std::to_string(size.rows) + ".\r\nKeys are ignored until it is large enough.";
  }
  if (tooSmall_ && !small) {
    // Keys typed while the notice showed and not yet taken are dropped too, not kept for the
    // screen that now appears.
    terminal_.discard_input();
  }
  tooSmall_ = small;
  redrawRequested_ = false;
  terminal_.queue(out);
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
  if (tooSmall_) {
    if (!frameHeld_) terminal_.write_all({});  // the notice
    return;
  }
  frame_.clear();
  if (imageShown_ && (hideRequested_ || !pendingImage_.empty())) {
    // A new image replaces the old one in the same frame; a sixel image, which is pixels in
    // the cells, needs its cells drawn again only when no new one covers them.
    if (imageKind_ == ImageKind::kitty || pendingImage_.empty()) remove_image(frame_);
    imageShown_ = false;
  }
  hideRequested_ = false;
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
  if (!pendingImage_.empty()) {
    // Over the cells just drawn, from the first row's start; the image protocols leave the
    // cursor where the terminal likes, so it is placed again by the next frame.
    frame_ += "\x1b[" + std::to_string(pictureRows_.imageFirst) + ";1H";
    frame_ += pendingImage_;
    if (cursor.visible)
      frame_ += "\x1b[" + std::to_string(cursor.row) + ";" + std::to_string(cursor.column) + "H";
    renderer_.set_terminal_cursor(cursor.visible ? cursor.row : 0,
                                  cursor.visible ? cursor.column : 0, cursor.visible);
    pendingImage_.clear();
    imageShown_ = true;
    if (imageMayOverflow_) {
      // Text written over sixel pixels takes their place: the rows below the view are drawn
      // again, over whatever of the image reached them.
      ScreenRows below;
      for (int row = pictureRows_.last + 1; row <= screen_rows; ++row) below.set(row - 1);
      renderer_.forget_rows(below);
      renderer_.render(memory, cursor, frame_);
    }
  }
  if (frameHeld_) {
    terminal_.queue(frame_);
  } else {
    terminal_.write_all(frame_);
  }
}

void TerminalDisplay::flush_before_hand_over(const ScreenMemory& memory,
                                             const DisplayCursor& cursor) {
  frameHeld_ = true;
  flush(memory, cursor);
  frameHeld_ = false;
}

void TerminalDisplay::show_picture(const MapPicture& picture, const PictureFrame& frame,
                                   const PictureRows& rows) {
  if (!imagesAllowed_ || !open_) return;
  find_image_support();
  if (imageKind_ == ImageKind::none) return;
  picture_ = picture;
  pictureFrame_ = frame;
  pictureRows_ = rows;
  make_image();
  // No size to make it at any more: the image shown goes, and the cells show alone.
  if (pendingImage_.empty()) hideRequested_ = true;
}

void TerminalDisplay::hide_picture() {
  picture_.reset();
  pendingImage_.clear();
  hideRequested_ = true;
}

void TerminalDisplay::find_image_support() {
  if (imagesAsked_) return;
  imagesAsked_ = true;
  const ImageAnswers answers = terminal_.ask_image_support();
  // A terminal that knows neither protocol may show some of the query as text: the whole
  // screen is drawn again, once.
  renderer_.invalidate();
  if (answers.kitty) {
    imageKind_ = ImageKind::kitty;
  } else if (answers.sixel) {
    imageKind_ = ImageKind::sixel;
  }
  imageCells_ = image_cells(answers, terminal_.size());
  sixelMaximum_ = {answers.sixelMaxWidth, answers.sixelMaxHeight};
}

void TerminalDisplay::make_image() {
  pendingImage_.clear();
  if (cellsStale_) {
    cellsStale_ = false;
    imageCells_ = image_cells(terminal_.ask_pixel_sizes(), terminal_.size());
  }
  if (!imageCells_) return;
  const int rows = pictureRows_.last - pictureRows_.first + 1;
  const int textRows = pictureRows_.imageFirst - pictureRows_.first;
  const bool kitty = imageKind_ == ImageKind::kitty;
  // A sixel image is drawn pixel for pixel from the cursor: at a cell size guessed from the
  // window, which may count a border, it reaches past the view's rows. A kitty image is scaled
  // into its cells by the terminal.
  imageMayOverflow_ = !kitty && imageCells_->fromWindow;
  const CanvasSize size = image_canvas(*imageCells_, screen_columns, rows, kitty);
  // Drawn over all the rows, as the cells are, and the text rows' pixels cut off the top: the
  // image shows what the cells under it show.
  const int textPixels =
      static_cast<int>((static_cast<long long>(size.height) * textRows + rows / 2) / rows);
  // A sixel image smaller than the cells would cover part of the view and leave the rest to
  // the cells' coarser drawing: where the whole one is too large, the cells show alone.
  if (!kitty && !within_sixel_maximum({size.width, size.height - textPixels}, sixelMaximum_)) {
    return;
  }
  PixelCanvas canvas(size.width, size.height);
  rasterise(*picture_, canvas, pictureFrame_);
  canvas.drop_top_rows(textPixels);
  pendingImage_ =
      kitty ? kitty_image(canvas, image_id, screen_columns, rows - textRows) : sixel_image(canvas);
}

void TerminalDisplay::remove_image(std::string& out) {
  if (!imageShown_) return;
  imageShown_ = false;
  if (imageKind_ == ImageKind::kitty) {
    out += kitty_delete(image_id);
  } else {
    // A sixel image is pixels in the cells: the cells are drawn again over it.
    renderer_.invalidate();
  }
}

void TerminalDisplay::release(Borrower borrower) {
  // The command starts at the cursor the last flush showed, in the terminal's own colours; the
  // browser's folder work in those of the cells it writes on, where they are the screen's.
  std::string out(reset_colours);
  if (borrower == Borrower::folder_work && folderWorkColours_) {
    out += "\x1b[" + sgr_for_attribute(*folderWorkColours_, colourMode_) + "m";
  }
  remove_image(out);
  // Sent as the terminal is handed over.
  terminal_.queue(out);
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
  terminal_.queue(hide_cursor);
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
  std::string out(reset_colours);
  remove_image(out);
  // From the start of the last row, in the terminal's own colours.
  if (where == CursorAtEnd::below_screen) out += "\r\n";
  out += "\x1b[?25h";
  terminal_.write_all(out);
  terminal_.drain_input();
  terminal_.leave_raw();
}

}  // namespace mapbrowser

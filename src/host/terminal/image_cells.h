// The pixel size the map view's image is made at: the terminal's cell as the terminal tells it
// (its cell size, else its text area shared out among its cells), the window's pixel size
// shared out the same way only where the terminal tells neither, and no size outside sane
// bounds; and the canvas for the view's cells at that size, capped where the terminal scales
// the image to its cells anyway.
#pragma once

#include <optional>

#include "host/terminal/terminal.h"
#include "host/terminal/terminal_input_decoder.h"

namespace mapbrowser {

// A cell's sides outside these are no cell an image can be made for: taken from a terminal's
// answer or from a window that says it is 65,535 pixels wide, they would make a canvas of
// billions of pixels.
constexpr int min_cell_pixels = 4;
constexpr int max_cell_pixels = 64;
// The widest canvas for a terminal that scales the image to its cells (the kitty graphics
// protocol): its image stays at most this wide, whatever the cells' size.
constexpr int max_scaled_image_width = 2560;

struct ImageCells {
  int width = 0;  // of a cell, in pixels
  int height = 0;
  // From the window's pixel size: that may count a border or padding around the text area, so
  // the cell may be smaller than this, and an image drawn pixel for pixel would reach past the
  // rows it is meant for.
  bool fromWindow = false;
};

// The cell size from the answers of the terminal of `size`, or from its window's pixel size as
// the last resort; none when no size is told, or when the one told is out of bounds.
std::optional<ImageCells> image_cells(const ImageAnswers& answers, const TerminalSize& size);

struct CanvasSize {
  int width = 0;
  int height = 0;
};

// The canvas for `columns` x `rows` cells of this size: one pixel a pixel of the terminal, or,
// where the terminal scales the image to the cells, no wider than max_scaled_image_width with
// the proportions kept.
CanvasSize image_canvas(const ImageCells& cells, int columns, int rows, bool scaledByTerminal);

// Whether a sixel image of `image` pixels is no larger than the largest the terminal told it
// shows (`maximum`; a side of 0: not told, so no limit is known). xterm throws a larger one
// away whole, after all its bytes have come.
bool within_sixel_maximum(const CanvasSize& image, const CanvasSize& maximum);

}  // namespace mapbrowser

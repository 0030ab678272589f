#include "host/terminal/image_cells.h"

#include <algorithm>

namespace mapbrowser {
namespace {

bool within_bounds(int side) {
  return side >= min_cell_pixels && side <= max_cell_pixels;
}

// A size that the terminal or the window tells, shared out among its cells; none where it is
// not told.
std::optional<ImageCells> shared_out(int width, int height, const TerminalSize& size) {
  if (width <= 0 || height <= 0 || size.columns <= 0 || size.rows <= 0) return std::nullopt;
  return ImageCells{width / size.columns, height / size.rows};
}

}  // namespace

std::optional<ImageCells> image_cells(const ImageAnswers& answers, const TerminalSize& size) {
  // The first source that tells a size decides: a terminal whose answer is out of bounds is not
  // second-guessed by a window size that may count its border.
  std::optional<ImageCells> cells;
  if (answers.cellWidth > 0 && answers.cellHeight > 0) {
    cells = ImageCells{answers.cellWidth, answers.cellHeight};
  } else if (auto area = shared_out(answers.areaWidth, answers.areaHeight, size)) {
    cells = area;
  } else if (auto window = shared_out(size.pixelWidth, size.pixelHeight, size)) {
    cells = window;
    cells->fromWindow = true;
  }
  if (!cells || !within_bounds(cells->width) || !within_bounds(cells->height)) return std::nullopt;
  return cells;
}

CanvasSize image_canvas(const ImageCells& cells, int columns, int rows, bool scaledByTerminal) {
  const CanvasSize full{columns * cells.width, rows * cells.height};
  if (!scaledByTerminal || full.width <= max_scaled_image_width) return full;
  // Rounded to the nearest pixel, so that the proportions stay as near as whole pixels allow.
  const int height = static_cast<int>(
      (static_cast<long long>(full.height) * max_scaled_image_width + full.width / 2) / full.width);
  return {max_scaled_image_width, std::max(1, height)};
}

bool within_sixel_maximum(const CanvasSize& image, const CanvasSize& maximum) {
  if (maximum.width <= 0 || maximum.height <= 0) return true;
  return image.width <= maximum.width && image.height <= maximum.height;
}

}  // namespace mapbrowser

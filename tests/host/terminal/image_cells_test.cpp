// The cell size the map view's image is made at: which of the terminal's answers and its
// window's pixel size is taken, the bounds that keep the canvas small, the cap on an image
// the terminal scales, and the largest sixel image a terminal shows.
#include "host/terminal/image_cells.h"

#include <gtest/gtest.h>

namespace mapbrowser {
namespace {

ImageAnswers told(int cellWidth, int cellHeight, int areaWidth = 0, int areaHeight = 0) {
  ImageAnswers answers;
  answers.cellWidth = cellWidth;
  answers.cellHeight = cellHeight;
  answers.areaWidth = areaWidth;
  answers.areaHeight = areaHeight;
  return answers;
}

TEST(ImageCells, TheFirstSizeToldDecidesWithinBounds) {
  struct Case {
    const char* name;
    ImageAnswers answers;
    TerminalSize size;
    std::optional<ImageCells> cells;
  };
  const TerminalSize noPixels{25, 80};
  // xterm -b 20 with a 10 x 20 font: the window counts the border on each side.
  const TerminalSize bordered{25, 80, 840, 540};
  const Case cases[] = {
      {"the cell size over the area and the window", told(10, 20, 960, 600), bordered,
       ImageCells{10, 20}},
      {"the area over the window", told(0, 0, 800, 500), bordered, ImageCells{10, 20}},
      {"the area shared among a larger terminal's cells",
       told(0, 0, 1200, 1000),
       {50, 120},
       ImageCells{10, 20}},
      {"the window as the last resort", told(0, 0), bordered, ImageCells{10, 21, true}},
      {"nothing told", told(0, 0), noPixels, std::nullopt},
      {"a cell of 3 pixels", told(3, 16), bordered, std::nullopt},
      {"a cell of 65 pixels", told(8, 65), bordered, std::nullopt},
      {"the bounds themselves", told(4, 64), noPixels, ImageCells{4, 64}},
      {"a cell of 60,000 pixels is not second-guessed by the window", told(60000, 60000), bordered,
       std::nullopt},
      {"an area out of bounds", told(0, 0, 80 * 100, 25 * 16), noPixels, std::nullopt},
      {"a window of 65,535 pixels a side", told(0, 0), {25, 80, 65535, 65535}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ImageCells> cells = image_cells(c.answers, c.size);
    ASSERT_EQ(cells.has_value(), c.cells.has_value());
    if (!cells) continue;
    EXPECT_EQ(cells->width, c.cells->width);
    EXPECT_EQ(cells->height, c.cells->height);
    EXPECT_EQ(cells->fromWindow, c.cells->fromWindow);
  }
}

// Pixel for pixel where the terminal draws it so; capped with the proportions kept where it
// scales the image to its cells.
TEST(ImageCells, TheCanvasIsCappedOnlyWhereTheTerminalScalesIt) {
  struct Case {
    ImageCells cells;
    bool scaled;
    int width;
    int height;
  };
  const Case cases[] = {
      {{8, 16}, true, 640, 336},   {{8, 16}, false, 640, 336},  {{32, 64}, true, 2560, 1344},
      {{64, 64}, true, 2560, 672}, {{48, 20}, true, 2560, 280}, {{64, 64}, false, 5120, 1344},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cells.width);
    const CanvasSize canvas = image_canvas(c.cells, 80, 21, c.scaled);
    EXPECT_EQ(canvas.width, c.width);
    EXPECT_EQ(canvas.height, c.height);
  }
}

// A sixel image is sent only when neither side is larger than the terminal's largest; a
// terminal that told none is taken to show any. xterm's default maximum is 1000 x 1000: 80
// columns of 13 pixels are 1040.
TEST(ImageCells, ASixelImageFitsTheTerminalsLargest) {
  struct Case {
    const char* name;
    CanvasSize image;
    CanvasSize maximum;
    bool fits;
  };
  const Case cases[] = {
      {"none told", {5120, 1344}, {0, 0}, true},
      {"one side told as 0", {5120, 1344}, {1000, 0}, true},
      {"within", {640, 320}, {1000, 1000}, true},
      {"exactly the largest", {1000, 1000}, {1000, 1000}, true},
      {"too wide by a pixel", {1001, 320}, {1000, 1000}, false},
      {"13-pixel cells in xterm", {1040, 540}, {1000, 1000}, false},
      {"too high", {640, 1001}, {1000, 1000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(within_sixel_maximum(c.image, c.maximum), c.fits);
  }
}

}  // namespace
}  // namespace mapbrowser

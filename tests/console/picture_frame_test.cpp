// The view's frame: a zoom keeps the point at the middle of the pixels where it is, a pan moves
// it a quarter of the view and no farther than the map's edge, and the fit is the frame that
// has never moved; the rasteriser draws what the frame says.
#include "console/picture_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "console/picture_raster.h"

namespace mapbrowser {
namespace {

// A canvas on which a quarter of the view is a whole number of map units both ways.
constexpr int width = 81;
constexpr int height = 41;
constexpr PixelPoint middle{(width - 1) / 2.0, (height - 1) / 2.0};

// A map 4,000 units across and 2,000 down, from (-1000, -500).
constexpr PictureBounds bounds{-1000, -500, 3000, 1500};

PixelPoint pixel_of(const PictureFrame& frame, MapPoint point) {
  return PixelFit(bounds, frame, width, height)(point);
}

// Applies the keys' steps: + closer, - farther, 0 the fit, and l, r, u, d a quarter of the view.
PictureFrame after(const std::string& steps) {
  PictureFrame frame;
  for (const char step : steps) {
    switch (step) {
      case '+':
        frame.zoom_in();
        break;
      case '-':
        frame.zoom_out();
        break;
      case '0':
        frame.fit();
        break;
      case 'l':
        frame.pan(bounds, -1, 0, width, height);
        break;
      case 'r':
        frame.pan(bounds, +1, 0, width, height);
        break;
      case 'u':
        frame.pan(bounds, 0, -1, width, height);
        break;
      case 'd':
        frame.pan(bounds, 0, +1, width, height);
        break;
    }
  }
  return frame;
}

TEST(PictureFrame, ZoomKeepsTheMiddlePointAndStaysWithinItsSteps) {
  struct Case {
    const char* steps;
    int zoom;
  };
  const Case cases[] = {
      {"", 1},         {"+", 2},         {"++", 4},   {"+++", 8},   {"++++", 16},
      {"+++++++", 16}, {"-", 1},         {"+-", 1},   {"++-", 2},   {"r+", 2},
      {"rd+++-", 4},   {"l++++++--", 4}, {"+++0", 1}, {"rr++0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const std::string steps = c.steps;
    const PictureFrame frame = after(steps);
    EXPECT_EQ(frame.zoom(), c.zoom);
    // The map point at the middle before the zooms is at the middle after them.
    const std::string pans = steps.substr(0, steps.find_first_of("+-"));
    const MapPlace centre = after(pans).centre().value_or(MapPlace{1000, 500});
    if (steps.find('0') == std::string::npos) {
      const PixelPoint at = pixel_of(
          frame, {static_cast<std::int32_t>(centre.x), static_cast<std::int32_t>(centre.y)});
      EXPECT_NEAR(at.x, middle.x, 1e-6);
      EXPECT_NEAR(at.y, middle.y, 1e-6);
    }
  }
  // 0 is the frame of a map never zoomed nor moved.
  EXPECT_EQ(after("rd++0"), PictureFrame{});
}

TEST(PictureFrame, PanMovesAQuarterOfTheViewAndStopsAtTheMapsEdge) {
  // Fitted, 4,000 units take the 80 pixels across and 2,000 the 40 down: a quarter of the view
  // is 1,000 units across and 500 down; twice as close, half that.
  struct Case {
    const char* steps;
    MapPlace centre;
  };
  const Case cases[] = {
      {"r", {2000, 500}},
      {"l", {0, 500}},
      {"+r", {1500, 500}},
      {"++++r", {1062.5, 500}},
      {"d", {1000, 1000}},
      {"+u", {1000, 250}},
      {"rrrrrr", {3000, 500}},
      {"llllll", {-1000, 500}},
      {"dddd", {1000, 1500}},
      {"uuuu", {1000, -500}},
      {"++++rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr", {3000, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const PictureFrame frame = after(c.steps);
    ASSERT_TRUE(frame.centre().has_value());
    EXPECT_NEAR(frame.centre()->x, c.centre.x, 1e-9);
    EXPECT_NEAR(frame.centre()->y, c.centre.y, 1e-9);
  }
  // Held at the edge, the map's last point is at the middle: half the view still shows the map.
  const PixelPoint edge = pixel_of(after("++++rrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrr"), {3000, 500});
  EXPECT_NEAR(edge.x, middle.x, 1e-6);
  // A map of one point has nowhere to move.
  const PictureBounds point{7, 7, 7, 7};
  PictureFrame frame;
  frame.pan(point, 1, 1, width, height);
  EXPECT_EQ(frame, PictureFrame{});
}

std::string drawn(const MapPicture& picture, const PictureFrame& frame, int w, int h) {
  PixelCanvas canvas(w, h);
  rasterise(picture, canvas, frame);
  std::string text;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) text += canvas.at(x, y) == Ink::none ? '.' : 'W';
    text += '\n';
  }
  return text;
}

TEST(PictureFrame, TheRasteriserDrawsTheFramesPart) {
  MapPicture square;
  const MapPoint corners[] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
  for (int i = 0; i < 4; ++i) square.walls.push_back({corners[i], corners[(i + 1) % 4]});
  // Fitted, the square is 5 pixels high; twice as close, 9, and its top and bottom are cut off.
  PictureFrame closer;
  closer.zoom_in();
  EXPECT_EQ(drawn(square, closer, 13, 5),
            "..W.......W..\n"
            "..W.......W..\n"
            "..W.......W..\n"
            "..W.......W..\n"
            "..W.......W..\n");
  // Moved right a quarter of the view (3 pixels): the right side comes next to the middle, the
  // left one goes out of view.
  closer.pan(*picture_bounds(square), 1, 0, 13, 5);
  EXPECT_EQ(drawn(square, closer, 13, 5),
            ".......W.....\n"
            ".......W.....\n"
            ".......W.....\n"
            ".......W.....\n"
            ".......W.....\n");
}

// The widest map 16 times closer, moved to its corners: the arithmetic holds (the sanitizer
// build checks it), and the walls through the view are drawn.
TEST(PictureFrame, TheWidestMapAtTheClosestZoom) {
  constexpr std::int32_t low = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t high = std::numeric_limits<std::int32_t>::max();
  MapPicture picture;
  const MapPoint corners[] = {{low, low}, {high, low}, {high, high}, {low, high}};
  for (int i = 0; i < 4; ++i) picture.walls.push_back({corners[i], corners[(i + 1) % 4]});
  const PictureBounds widest = *picture_bounds(picture);
  for (const int direction : {-1, +1}) {
    SCOPED_TRACE(direction);
    PictureFrame frame;
    for (int i = 0; i < 4; ++i) frame.zoom_in();
    for (int i = 0; i < 100; ++i) frame.pan(widest, direction, direction, width, height);
    const MapPlace corner{static_cast<double>(direction < 0 ? low : high),
                          static_cast<double>(direction < 0 ? low : high)};
    EXPECT_EQ(frame.centre(), corner);
    PixelCanvas canvas(width, height);
    rasterise(picture, canvas, frame);
    // The corner at the middle, its two walls from it to the canvas's edges: a row and a column
    // of half the canvas.
    int longestRow = 0;
    int longestColumn = 0;
    for (int y = 0; y < height; ++y) {
      int inked = 0;
      for (int x = 0; x < width; ++x) inked += canvas.at(x, y) != Ink::none ? 1 : 0;
      longestRow = std::max(longestRow, inked);
    }
    for (int x = 0; x < width; ++x) {
      int inked = 0;
      for (int y = 0; y < height; ++y) inked += canvas.at(x, y) != Ink::none ? 1 : 0;
      longestColumn = std::max(longestColumn, inked);
    }
    EXPECT_GE(longestRow, width / 2);
    EXPECT_GE(longestColumn, height / 2);
  }
}

}  // namespace
}  // namespace mapbrowser

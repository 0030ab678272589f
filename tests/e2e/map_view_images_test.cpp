// The map view's image on terminals that say they take one: the built browser in a
// pseudo-terminal whose answers to the image query the test gives (libvterm itself takes no
// images), the kitty and sixel output decoded back into pixels and compared with the drawing,
// the image taken away when the view closes or a panel covers it, and no query where images cannot
// or must not go.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "console/floor_colours.h"
#include "console/picture_raster.h"
#include "host/terminal/terminal_images.h"
#include "pty_driver/pty_session.h"
#include "support/browser_in_terminal.h"
#include "support/map_file.h"
#include "support/temp_folder.h"
#include "support/terminal_image_decoding.h"

namespace mapbrowser {
namespace {

using testing::PtyOptions;
using testing::PtySession;
using namespace testing::terminal_keys;

// A square room with its start and a sprite, as a file and as the picture the view draws of it.
testing::MapDrawing room_drawing() {
  testing::MapDrawing room;
  testing::add_loop(room.walls, {{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}});
  room.start = {1024, 1024};
  room.angle = 300;
  room.sprites = {{3072, 3072}};
  return room;
}

MapPicture room_picture() {
  MapPicture picture;
  const MapPoint corners[] = {{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}};
  for (int i = 0; i < 4; ++i) picture.walls.push_back({corners[i], corners[(i + 1) % 4]});
  picture.start = PictureStart{{1024, 1024}, 300};
  picture.sprites = {{3072, 3072}};
  return picture;
}

// The drawing of the view's 21 rows at `width` x `viewHeight` pixels (by default the cells'
// pixel size the answers give, 8 x 16 pixels a cell), less its first row's pixels: the image
// covers rows 3 to 22, under the title's row.
std::vector<int> expected_inks(int width = 80 * 8, int viewHeight = 21 * 16,
                               const PictureFrame& frame = {}) {
  PixelCanvas canvas(width, viewHeight);
  rasterise(room_picture(), canvas, frame);
  canvas.drop_top_rows((viewHeight + 10) / 21);
  return testing::inks_of(canvas);
}

// The first image of either kind in the output from `mark` on; width 0 when none is complete.
testing::DecodedImage image_after(const PtySession& session, std::size_t mark) {
  const std::string_view output = std::string_view(session.output()).substr(mark);
  const testing::DecodedImage kitty = testing::decode_kitty(output);
  if (kitty.width > 0) return kitty;
  const std::size_t start = output.find("\x1bP");
  if (start == std::string_view::npos || output.find("\x1b\\", start) == std::string_view::npos) {
    return {};
  }
  return testing::decode_sixel(output);
}

// Whether an image of either kind comes complete in the output from `mark` on.
bool image_shown_after(PtySession& session, std::size_t mark) {
  return session.wait_until([mark](const PtySession& s) { return image_after(s, mark).width > 0; });
}

const std::string cell_size_answer = "\x1b[6;16;8t";
const std::string kitty_reply = "\x1b_Gi=31;OK\x1b\\";
const std::string kitty_attributes = "\x1b[?62;22c";
const std::string sixel_attributes = "\x1b[?63;1;4c";
const std::string kitty_answers = kitty_reply + cell_size_answer + kitty_attributes;
const std::string sixel_answers = cell_size_answer + sixel_attributes;

class MapViewImages : public ::testing::Test {
 protected:
  PtyOptions options(std::vector<std::pair<std::string, std::string>> environment = {}) {
    PtyOptions o = testing::browser_in(folder.path());
    o.unset = {"COMSPEC", "TMUX", "STY", "MAPBROWSER_NO_IMAGES"};
    o.environment = std::move(environment);
    return o;
  }
  // A terminal window of this many pixels (TIOCGWINSZ) around its 80 x 25 cells.
  PtyOptions options_in_window(int pixelWidth, int pixelHeight) {
    PtyOptions o = options();
    o.pixelWidth = pixelWidth;
    o.pixelHeight = pixelHeight;
    return o;
  }
  // Starts the browser, and gives it the terminal's answers before they are asked for: they are
  // kept for the query, which then waits no longer.
  void start(PtySession& session, const std::string& answers) {
    ASSERT_TRUE(session.wait_for_text("Maps found: 1")) << session.screen_text();
    session.send(answers);
    session.wait_idle();
  }
  static bool view_shown(const PtySession& s) { return s.row_text(24).starts_with("  [F3] back"); }

  testing::TempFolder folder{"mapbrowser-images"};
};

TEST_F(MapViewImages, KittyImageOfTheDrawingTakenAwayOnClose) {
  folder.write("room.map", testing::drawn_map_file(room_drawing()));
  PtySession session(options());
  start(session, kitty_answers);
  std::size_t mark = session.output().size();
  session.send(f3);
  ASSERT_TRUE(image_shown_after(session, mark)) << session.screen_text();
  const testing::DecodedImage image =
      testing::decode_kitty(std::string_view(session.output()).substr(mark));
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 320);
  EXPECT_EQ(testing::inks_of(image), expected_inks());
  // Over the view's rows below the title, from row 3.
  const std::string view_output = session.output().substr(mark);
  EXPECT_NE(view_output.find("\x1b[3;1H\x1b_Ga=T"), std::string::npos);
  EXPECT_NE(view_output.find("a=q"), std::string::npos);

  mark = session.output().size();
  session.send(esc);
  ASSERT_TRUE(session.wait_until(
      [](const PtySession& s) { return s.row_text(2).starts_with("ROOM.MAP"); }));
  ASSERT_TRUE(session.wait_for_input_wait()) << session.screen_text();
  EXPECT_NE(session.output().find(kitty_delete(2401), mark), std::string::npos);

  // Asked once a run: the view opened again shows the image with no second question.
  mark = session.output().size();
  session.send("v");
  ASSERT_TRUE(image_shown_after(session, mark));
  EXPECT_EQ(session.output().find("a=q", mark), std::string::npos);
  // The help panel takes the image away too.
  mark = session.output().size();
  session.send(f1);
  ASSERT_TRUE(session.wait_for_text("any key to continue..."));
  EXPECT_NE(session.output().find(kitty_delete(2401), mark), std::string::npos);
  // ... and the view after it brings a new one. (libvterm writes the image's chunks out as
  // text, so its screen is no guide here.)
  mark = session.output().size();
  session.send("x");
  ASSERT_TRUE(image_shown_after(session, mark));
  session.send(esc);
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

// The text panel over the view takes the image away, and the view it closes back to brings one.
TEST_F(MapViewImages, TheTextPanelTakesTheImageAwayAndTheViewBringsItBack) {
  folder.write("room.map", testing::drawn_map_file(room_drawing()));
  folder.write("room.txt", "About the room\n");
  PtySession session(options());
  start(session, kitty_answers);
  std::size_t mark = session.output().size();
  session.send(f3);
  ASSERT_TRUE(image_shown_after(session, mark)) << session.screen_text();
  mark = session.output().size();
  session.send("t");
  ASSERT_TRUE(session.wait_until(
      [](const PtySession& s) { return s.row_text(24).starts_with("  [T/ESC/ENTER] close"); }));
  ASSERT_TRUE(session.wait_for_input_wait()) << session.screen_text();
  EXPECT_NE(session.output().find(kitty_delete(2401), mark), std::string::npos);
  mark = session.output().size();
  session.send(esc);
  ASSERT_TRUE(image_shown_after(session, mark));
  session.send(esc);
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

// The room as a sector at a floor height, holding the start: the kitty image carries its floor
// in the start's room's true colour under the walls, as the drawing has it, pixel for pixel.
TEST_F(MapViewImages, KittyImageHoldsTheRoomsFloor) {
  testing::MapDrawing drawing = room_drawing();
  drawing.sectorRecords = {{0, 4, 512}};
  folder.write("room.map", testing::drawn_map_file(drawing));
  MapPicture picture = room_picture();
  picture.rooms = {{{{0, 0}, {4096, 0}, {4096, 4096}, {0, 4096}}, {4}, 512, true}};
  PixelCanvas canvas(80 * 8, 21 * 16);
  rasterise(picture, canvas, {});
  canvas.drop_top_rows(16);
  std::vector<std::int32_t> expected;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Ink ink = canvas.at(x, y);
      expected.push_back(static_cast<std::int32_t>(
          ink != Ink::none ? ink_shade(ink) : floor_true_colour(canvas.floor_at(x, y))));
    }
  }
  PtySession session(options());
  start(session, kitty_answers);
  const std::size_t mark = session.output().size();
  session.send(f3);
  ASSERT_TRUE(image_shown_after(session, mark)) << session.screen_text();
  const testing::DecodedImage image = image_after(session, mark);
  ASSERT_EQ(image.width, canvas.width());
  EXPECT_EQ(image.pixels, expected);
  EXPECT_EQ(image.at(320, 200), static_cast<std::int32_t>(floor_true_colour(start_room + 64)));
  session.send(esc);
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

TEST_F(MapViewImages, SixelImageOfTheDrawingAndTheCellsAfter) {
  folder.write("room.map", testing::drawn_map_file(room_drawing()));
  PtySession session(options());
  start(session, sixel_answers);
  const std::size_t mark = session.output().size();
  session.send(f3);
  ASSERT_TRUE(session.wait_until([&](const PtySession& s) {
    return s.output().find("\x1b\\", s.output().find("\x1bP", mark)) != std::string::npos &&
           s.output().find("\x1bP", mark) != std::string::npos;
  })) << session.screen_text();
  const testing::DecodedImage image =
      testing::decode_sixel(std::string_view(session.output()).substr(mark));
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 320);
  EXPECT_EQ(testing::inks_of(image), expected_inks());
  // Closed: the page's cells are drawn again over the image's.
  session.send(esc);
  ASSERT_TRUE(session.wait_until(
      [](const PtySession& s) { return s.row_text(2).starts_with("ROOM.MAP"); }));
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

// No question, and so no image, inside tmux or GNU screen, or with images turned off.
TEST_F(MapViewImages, NoQueryWhereImagesCannotGo) {
  folder.write("room.map", testing::drawn_map_file(room_drawing()));
  const std::vector<std::pair<std::string, std::string>> environments[] = {
      {{"MAPBROWSER_NO_IMAGES", "1"}},
      {{"TMUX", "/tmp/tmux-1000/default,99,0"}},
      {{"STY", "1234.pts-0.host"}},
  };
  for (const auto& environment : environments) {
    SCOPED_TRACE(environment[0].first);
    PtySession session(options(environment));
    start(session, kitty_answers);
    session.send(f3);
    ASSERT_TRUE(session.wait_until(view_shown)) << session.screen_text();
    ASSERT_TRUE(session.wait_for_input_wait()) << session.screen_text();
    EXPECT_EQ(session.output().find("\x1b_G"), std::string::npos);
    EXPECT_EQ(session.output().find("\x1bP"), std::string::npos);
    session.send(esc);
    session.send(esc);
    EXPECT_NE(session.wait_exit(), -1);
  }
}

// A change of font: the window's pixels change, its rows and columns do not, and SIGWINCH
// comes. The next image is made at the cell size the terminal then answers, smaller and larger.
TEST_F(MapViewImages, AChangeOfCellSizeMakesTheNextImageAtTheNewSize) {
  folder.write("room.map", testing::drawn_map_file(room_drawing()));
  for (const bool kitty : {true, false}) {
    SCOPED_TRACE(kitty ? "kitty" : "sixel");
    PtySession session(options_in_window(640, 400));
    start(session, kitty ? kitty_answers : sixel_answers);
    std::size_t mark = session.output().size();
    session.send(f3);
    ASSERT_TRUE(image_shown_after(session, mark)) << session.screen_text();
    EXPECT_EQ(image_after(session, mark).width, 640);

    struct Font {
      int cellWidth;
      int cellHeight;
    };
    for (const Font font : {Font{6, 12}, Font{10, 20}}) {
      SCOPED_TRACE(font.cellWidth);
      ASSERT_TRUE(session.wait_for_input_wait()) << session.screen_text();
      session.set_answer("\x1b[16t", "\x1b[6;" + std::to_string(font.cellHeight) + ";" +
                                         std::to_string(font.cellWidth) + "t");
      mark = session.output().size();
      session.resize(25, 80, 80 * font.cellWidth, 25 * font.cellHeight);
      ASSERT_TRUE(image_shown_after(session, mark)) << session.screen_text();
      const testing::DecodedImage image = image_after(session, mark);
      ASSERT_EQ(image.width, 80 * font.cellWidth);
      ASSERT_EQ(image.height, 20 * font.cellHeight);
      EXPECT_EQ(testing::inks_of(image), expected_inks(image.width, 21 * font.cellHeight));
      // A kitty image is placed over the same cells; a sixel one stays within them, so the
      // screen keeps its title and status rows.
      if (kitty) {
        EXPECT_NE(image.keys.find("c=80,r=20"), std::string::npos) << image.keys;
      }
      ASSERT_TRUE(session.wait_for_input_wait()) << session.screen_text();
      EXPECT_TRUE(view_shown(session)) << session.screen_text();
    }
    session.send(esc);
    session.send(esc);
    EXPECT_NE(session.wait_exit(), -1);
  }
}

// Which size the image is made at: the cell the terminal answers, else its text area shared
// among the cells, and the window's pixel size (which xterm counts its inner border into) only
// as the last resort; then a sixel image, drawn pixel for pixel, may reach below the view, and
// the rows below it are drawn again after it. A size out of bounds leaves the cells alone, and
// the run ends as ever, the folder put back.
TEST_F(MapViewImages, TheImageSizeComesFromTheTextAreaWithinBounds) {
  struct Case {
    const char* name;
    std::string answers;
    int windowWidth;
    int windowHeight;
    int imageWidth;   // 0: no image
    int imageHeight;  // of the view's 21 rows, of which the image leaves out the title's
    bool rowsBelowAgain = false;  // the rows below the view drawn again after the image
  };
  // xterm -b 20 with an 8 x 16 font: 20 pixels of border on each side.
  const int bordered[] = {80 * 8 + 40, 25 * 16 + 40};
  const Case cases[] = {
      {"sixel, the cell answered", sixel_answers, bordered[0], bordered[1], 640, 336},
      {"sixel, the text area answered", "\x1b[4;400;640t" + sixel_attributes, bordered[0],
       bordered[1], 640, 336},
      {"sixel, only the window told", sixel_attributes, bordered[0], bordered[1], 640, 357, true},
      {"kitty, only the window told", kitty_reply + kitty_attributes, bordered[0], bordered[1], 640,
       357},
      {"a cell of 60,000 pixels", kitty_reply + "\x1b[6;60000;60000t" + kitty_attributes, 0, 0, 0,
       0},
      {"a window of 65,535 pixels", kitty_reply + kitty_attributes, 65535, 65535, 0, 0},
  };
  folder.write("room.map", testing::drawn_map_file(room_drawing()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.write("newboard.map", "the editor's own");
    PtySession session(options_in_window(c.windowWidth, c.windowHeight));
    start(session, c.answers);
    const std::size_t mark = session.output().size();
    session.send(f3);
    ASSERT_TRUE(session.wait_until(view_shown)) << session.screen_text();
    if (c.imageWidth > 0) {
      ASSERT_TRUE(image_shown_after(session, mark)) << session.screen_text();
      const testing::DecodedImage image = image_after(session, mark);
      EXPECT_EQ(image.width, c.imageWidth);
      EXPECT_EQ(image.height, c.imageHeight - (c.imageHeight + 10) / 21);
      EXPECT_EQ(testing::inks_of(image), expected_inks(c.imageWidth, c.imageHeight));
      ASSERT_TRUE(session.wait_for_input_wait()) << session.screen_text();
      // The image's last string terminator ends the output's last string.
      const std::size_t imageEnd = session.output().rfind("\x1b\\");
      EXPECT_EQ(session.output().find("[F3] back", imageEnd) != std::string::npos,
                c.rowsBelowAgain);
    } else {
      ASSERT_TRUE(session.wait_for_input_wait()) << session.screen_text();
      EXPECT_EQ(session.output().find("\x1b_Ga=T", mark), std::string::npos);
      EXPECT_EQ(session.output().find("\x1bP", mark), std::string::npos);
    }
    session.send(esc);
    session.send(esc);
    ASSERT_NE(session.wait_exit(), -1);
    EXPECT_EQ(session.exit_code(), 0);
    EXPECT_EQ(folder.read("newboard.map"), "the editor's own");
    EXPECT_FALSE(folder.exists("newboard.qzv"));
    EXPECT_FALSE(folder.exists("dirlist.qzv"));
  }
}

// xterm shows no sixel image larger than its largest (1000 x 1000 by default), and throws
// away all the bytes of one: where the image at the cells' size would be larger, none is sent
// and the cells show alone, also after a change of font; one that fits again is sent again.
TEST_F(MapViewImages, NoSixelImageLargerThanTheTerminalShows) {
  folder.write("room.map", testing::drawn_map_file(room_drawing()));
  const std::string largest = "\x1b[?2;0;1000;1000S";
  const auto cell = [](int width, int height) {
    return "\x1b[6;" + std::to_string(height) + ";" + std::to_string(width) + "t";
  };
  PtySession session(options_in_window(80 * 13, 25 * 26));
  start(session, largest + cell(13, 26) + sixel_attributes);
  struct Font {
    int cellWidth;
    int cellHeight;
    bool image;
  };
  // 80 columns of 13 pixels are 1040; of 12, 960.
  const Font fonts[] = {{13, 26, false}, {12, 24, true}, {13, 26, false}};
  for (std::size_t i = 0; i < std::size(fonts); ++i) {
    const Font& font = fonts[i];
    SCOPED_TRACE(font.cellWidth);
    const std::size_t mark = session.output().size();
    if (i == 0) {
      // The browser may not have woken to the key yet when it is seen waiting for one.
      session.send(f3);
      ASSERT_TRUE(session.wait_until(view_shown)) << session.screen_text();
    } else {
      session.set_answer("\x1b[16t", cell(font.cellWidth, font.cellHeight));
      session.resize(25, 80, 80 * font.cellWidth, 25 * font.cellHeight);
    }
    if (font.image) {
      ASSERT_TRUE(image_shown_after(session, mark)) << session.screen_text();
      EXPECT_EQ(image_after(session, mark).width, 80 * font.cellWidth);
    }
    ASSERT_TRUE(session.wait_for_input_wait()) << session.screen_text();
    EXPECT_TRUE(view_shown(session)) << session.screen_text();
    if (!font.image) {
      EXPECT_EQ(session.output().find("\x1bP", mark), std::string::npos);
    }
  }
  session.send(esc);
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

// Zoomed and moved, the image shows the part of the map that the cells show: the frame is the
// cells' one, its moves in quarters of the cells' view. The title's row above it is text alone.
TEST_F(MapViewImages, TheImageFollowsTheZoomAndThePan) {
  folder.write("room.map", testing::drawn_map_file(room_drawing()));
  for (const bool kitty : {true, false}) {
    SCOPED_TRACE(kitty ? "kitty" : "sixel");
    PtySession session(options());
    start(session, kitty ? kitty_answers : sixel_answers);
    session.send(f3);
    ASSERT_TRUE(
        session.wait_until([](const PtySession& s) { return image_after(s, 0).width > 0; }));
    ASSERT_TRUE(session.wait_for_input_wait()) << session.screen_text();
    // Above the image the title's row is the title alone, no half blocks of the cells beside it.
    EXPECT_EQ(session.row_text(2), " room.map" + std::string(71, ' '));
    PictureFrame frame;
    const PictureBounds bounds = *picture_bounds(room_picture());
    struct Step {
      const char* key;
      void (*apply)(PictureFrame&, const PictureBounds&);
    };
    const Step steps[] = {
        {"+", [](PictureFrame& f, const PictureBounds&) { f.zoom_in(); }},
        {"l", [](PictureFrame& f, const PictureBounds& b) { f.pan(b, 1, 0, 80, 42); }},
        {"i", [](PictureFrame& f, const PictureBounds& b) { f.pan(b, 0, -1, 80, 42); }},
        {"0", [](PictureFrame& f, const PictureBounds&) { f.fit(); }},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.key);
      step.apply(frame, bounds);
      const std::size_t mark = session.output().size();
      session.send(step.key);
      ASSERT_TRUE(image_shown_after(session, mark)) << session.screen_text();
      ASSERT_TRUE(session.wait_for_input_wait()) << session.screen_text();
      const testing::DecodedImage image = image_after(session, mark);
      ASSERT_EQ(image.height, 320);
      EXPECT_EQ(testing::inks_of(image), expected_inks(640, 336, frame));
    }
    session.send(esc);
    session.send(esc);
    EXPECT_NE(session.wait_exit(), -1);
  }
}

// kill -TSTP with the view open: the kitty image goes before the terminal is handed back, as it
// goes for a launch, and the continue brings it back with the screen.
TEST_F(MapViewImages, AStopTakesTheKittyImageAwayAndTheContinueBringsItBack) {
  folder.write("room.map", testing::drawn_map_file(room_drawing()));
  PtySession session(options());
  session.set_answer("\x1b[16t", cell_size_answer);
  start(session, kitty_answers);
  session.send(f3);
  ASSERT_TRUE(session.wait_until([](const PtySession& s) { return image_after(s, 0).width > 0; }));
  ASSERT_TRUE(session.wait_for_input_wait()) << session.screen_text();
  const std::size_t mark = session.output().size();
  ::kill(session.pid(), SIGTSTP);
  // The browser leads its own session here, so the stop itself is discarded by the kernel and
  // it goes on at once, as after fg.
  const std::string handed_back = "\x1b[25;1H\r\n\x1b[?25h";
  ASSERT_TRUE(session.wait_until([&](const PtySession& s) {
    return s.output().find(handed_back, mark) != std::string::npos;
  }));
  const std::size_t handBack = session.output().find(handed_back, mark);
  const std::size_t removed = session.output().find(kitty_delete(2401), mark);
  EXPECT_LT(removed, handBack);
  ::kill(session.pid(), SIGCONT);
  ASSERT_TRUE(session.wait_until([&](const PtySession& s) {
    return image_after(s, handBack).width > 0;
  })) << session.screen_text();
  EXPECT_EQ(image_after(session, handBack).width, 640);
  session.send(esc);
  session.send(esc);
  EXPECT_NE(session.wait_exit(), -1);
}

}  // namespace
}  // namespace mapbrowser

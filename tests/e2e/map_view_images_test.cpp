// The map view's image on terminals that say they take one: the built browser in a
// pseudo-terminal whose answers to the image query the test gives (libvterm itself takes no
// images), the kitty and sixel output decoded back into pixels and compared with the drawing,
// the image taken away when the view closes, and no query where images cannot or must not go.
#include <gtest/gtest.h>

#include <string>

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

// The drawing at the cells' pixel size the answers give: 8 x 16 pixels a cell, 80 x 21 cells.
std::vector<int> expected_inks() {
  PixelCanvas canvas(80 * 8, 21 * 16);
  rasterise(room_picture(), canvas);
  return testing::inks_of(canvas);
}

const std::string cell_size_answer = "\x1b[6;16;8t";
const std::string kitty_answers = "\x1b_Gi=31;OK\x1b\\" + cell_size_answer + "\x1b[?62;22c";
const std::string sixel_answers = cell_size_answer + "\x1b[?63;1;4c";

class MapViewImages : public ::testing::Test {
 protected:
  PtyOptions options(std::vector<std::pair<std::string, std::string>> environment = {}) {
    PtyOptions o = testing::browser_in(folder.path());
    o.unset = {"COMSPEC", "TMUX", "STY", "MAPBROWSER_NO_IMAGES"};
    o.environment = std::move(environment);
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
  ASSERT_TRUE(session.wait_until([&](const PtySession& s) {
    return testing::decode_kitty(std::string_view(s.output()).substr(mark)).width > 0;
  })) << session.screen_text();
  const testing::DecodedImage image =
      testing::decode_kitty(std::string_view(session.output()).substr(mark));
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 336);
  EXPECT_EQ(testing::inks_of(image), expected_inks());
  // Over the view's rows, from row 2.
  const std::string view_output = session.output().substr(mark);
  EXPECT_NE(view_output.find("\x1b[2;1H\x1b_Ga=T"), std::string::npos);
  EXPECT_NE(view_output.find("a=q"), std::string::npos);

  mark = session.output().size();
  session.send(esc);
  ASSERT_TRUE(session.wait_until(
      [](const PtySession& s) { return s.row_text(2).starts_with("ROOM.MAP"); }));
  session.wait_idle();
  EXPECT_NE(session.output().find(kitty_delete(2401), mark), std::string::npos);

  // Asked once a run: the view opened again shows the image with no second question.
  mark = session.output().size();
  session.send("v");
  ASSERT_TRUE(session.wait_until([&](const PtySession& s) {
    return testing::decode_kitty(std::string_view(s.output()).substr(mark)).width > 0;
  }));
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
  ASSERT_TRUE(session.wait_until([&](const PtySession& s) {
    return testing::decode_kitty(std::string_view(s.output()).substr(mark)).width > 0;
  }));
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
  ASSERT_EQ(image.height, 336);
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
    session.wait_idle();
    EXPECT_EQ(session.output().find("\x1b_G"), std::string::npos);
    EXPECT_EQ(session.output().find("\x1bP"), std::string::npos);
    session.send(esc);
    session.send(esc);
    EXPECT_NE(session.wait_exit(), -1);
  }
}

}  // namespace
}  // namespace mapbrowser

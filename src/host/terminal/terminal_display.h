// The text screen drawn on the user's terminal: the main screen, from its top-left corner, with
// a notice instead when the terminal is smaller than 80 x 25; glyphs and colours as the
// terminal's capabilities allow; and the map view's drawing as an image over its cells where
// the terminal takes the kitty graphics protocol or sixel.
#pragma once

#include <optional>
#include <string>

#include "console/display.h"
#include "host/terminal/image_cells.h"
#include "host/terminal/screen_renderer.h"
#include "host/terminal/terminal.h"
#include "host/terminal/terminal_capabilities.h"

namespace mapbrowser {

class TerminalDisplay : public Display {
 public:
  TerminalDisplay(Terminal& terminal, const TerminalCapabilities& capabilities);
  ~TerminalDisplay() override;

  DisplayCursor open() override;
  void flush(const ScreenMemory& memory, const DisplayCursor& cursor) override;
  void flush_before_hand_over(const ScreenMemory& memory, const DisplayCursor& cursor) override;
  void release(Borrower borrower) override;
  CursorPosition reclaim() override;
  std::optional<CursorPosition> reclaim_without_asking() override;
  CursorPosition command_cursor() override;
  void restore(CursorAtEnd where) override;
  bool shows_screen() const override { return !tooSmall_; }
  void redraw() override;
  void set_rows_handed_over_blank(const ScreenRows& rows) override {
    renderer_.set_rows_in_default_colours(rows);
  }
  void set_folder_work_colours(std::optional<std::uint8_t> attribute) override {
    folderWorkColours_ = attribute;
  }
  void show_picture(const MapPicture& picture, const PictureFrame& frame,
                    const PictureRows& rows) override;
  void hide_picture() override;
  bool shows_picture() const override {
    return picture_.has_value() && (imageShown_ || !pendingImage_.empty());
  }

 private:
  enum class ImageKind { none, kitty, sixel };

  void check_size();
  // The terminal's image protocol and cell size, asked the first time a picture is shown.
  void find_image_support();
  // The pending image made from the picture, at the terminal's pixel size (asked again first
  // when the terminal may have changed it); none when there is no size to make it at, or when
  // a sixel image at that size is larger than the terminal shows.
  void make_image();
  // Appends what takes the image off the terminal, when one is shown.
  void remove_image(std::string& out);

  Terminal& terminal_;
  const ColourMode colourMode_;
  ScreenRenderer renderer_;
  std::optional<std::uint8_t> folderWorkColours_;
  std::string frame_;
  // Set while the flush before a hand-over runs: its frame goes out with the hand-over's bytes.
  bool frameHeld_ = false;
  bool open_ = false;
  bool sizeKnown_ = false;
  bool tooSmall_ = false;
  bool redrawRequested_ = false;
  CursorPosition lastCursor_{};
  // What the screen held when a command was given the terminal. Until the browser changes a
  // cell, the terminal keeps showing whatever the command left on it.
  ScreenMemory memoryAtRelease_{};
  ScreenMemory lastFlushed_{};
  bool commandOutputShown_ = false;
  DisplayCursor cursorAfterCommand_{};

  // The map view's image: whether it may be asked for, what the terminal takes, the picture to
  // lay over the cells, the bytes that show it at the next flush, and whether one is shown.
  bool imagesAllowed_ = false;
  bool imagesAsked_ = false;
  ImageKind imageKind_ = ImageKind::none;
  // The cell's size in pixels, none when no image can be made; whether it must be asked again
  // (after a change of the window, which a change of font is too).
  std::optional<ImageCells> imageCells_;
  bool cellsStale_ = false;
  // The largest sixel image the terminal shows, where it told it: a larger one is not sent.
  CanvasSize sixelMaximum_;
  // The pending image may reach below the view's rows, into the status rows.
  bool imageMayOverflow_ = false;
  std::optional<MapPicture> picture_;
  PictureFrame pictureFrame_;
  PictureRows pictureRows_;
  std::string pendingImage_;
  bool imageShown_ = false;
  bool hideRequested_ = false;
};

}  // namespace mapbrowser

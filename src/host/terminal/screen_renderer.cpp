#include "host/terminal/screen_renderer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "console/cp437.h"

namespace mapbrowser {
namespace {

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
constexpr int pc_to_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC's 16 colours, by their numbers, as 0xRRGGBB.
constexpr std::uint32_t pc_shades[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                         0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                         0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

std::string rgb_parameters(int colour) {
  const std::uint32_t shade = pc_shades[colour & 15];
  return std::to_string(shade >> 16) + ";" + std::to_string((shade >> 8) & 0xFF) + ";" +
         std::to_string(shade & 0xFF);
}

// A gap of unchanged cells this short in the current colours is cheaper to write again than to
// jump over (a forward move costs at least three bytes).
constexpr int max_rewrite_gap = 3;

std::string number(int value) {
  return std::to_string(value);
}

constexpr std::uint8_t blank = ' ';

// A cursor move's bytes, made without allocating: a control sequence and at most two numbers of
// the screen's size.
struct CursorMove {
  CursorMove() = default;
  explicit CursorMove(std::string_view text) { add(text); }
  CursorMove(std::string_view before, int value, std::string_view after) {
    add(before);
    add_number(value);
    add(after);
  }
  void add(std::string_view text) {
    std::copy(text.begin(), text.end(), bytes.begin() + size);
    size += text.size();
  }
  void add_number(int value) {
    const auto end = std::to_chars(bytes.data() + size, bytes.data() + bytes.size(), value).ptr;
    size = static_cast<std::size_t>(end - bytes.data());
  }
  std::array<char, 16> bytes{};
  std::size_t size = 0;
};

void append_number(int value, std::string& out) {
  std::array<char, 12> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

// How many digits a count of cells takes in a control sequence.
int digit_count(int value) {
  int digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// An erase of characters (ECH) leaves the cursor where it is: it pays where the blanks it saves
// are more than its own bytes and the move past them that the next cell needs.
constexpr int max_forward_move = 5;

}  // namespace

std::string sgr_foreground(int colour, ColourMode mode) {
  if (mode == ColourMode::rgb) return "38;2;" + rgb_parameters(colour);
  return number(colour < 8 ? 30 + pc_to_ansi[colour] : 90 + pc_to_ansi[colour - 8]);
}

std::string sgr_background(int colour, ColourMode mode) {
  if (mode == ColourMode::rgb) return "48;2;" + rgb_parameters(colour);
  return number(40 + pc_to_ansi[colour & 7]);
}

std::string sgr_for_attribute(std::uint8_t attribute, ColourMode mode) {
  return sgr_foreground(attribute_foreground(attribute), mode) + ";" +
         sgr_background(attribute_background(attribute), mode);
}

void ScreenRenderer::invalidate() {
  shownValid_ = false;
  shownInDefaultColours_.reset();
  rowsForgotten_.reset();
  row_ = 0;
  column_ = 0;
  attribute_ = -1;
  cursorVisible_ = -1;
}

void ScreenRenderer::set_terminal_cursor(int row, int column, bool visible) {
  row_ = row;
  column_ = column;
  cursorVisible_ = visible ? 1 : 0;
}

void ScreenRenderer::move_to(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  // The absolute move always works; shorter relative ones are taken when they exist. Worked
  // out in place, as the page's frames make a move for nearly every name.
  CursorMove best;
  best.add("\x1b[");
  if (row != 1 || column != 1) best.add_number(row);
  if (column != 1) {
    best.add(";");
    best.add_number(column);
  }
  best.add("H");
  const auto consider = [&best](const CursorMove& candidate) {
    if (candidate.size < best.size) best = candidate;
  };
  if (row_ != 0) {
    const bool waitingToWrap = column_ > screen_columns;
    if (column == 1 && row == row_) consider(CursorMove("\r"));
    if (column == 1 && row == row_ + 1) consider(CursorMove("\r\n"));
    if (!waitingToWrap && row == row_ && column > column_) {
      consider(column == column_ + 1 ? CursorMove("\x1b[C")
                                     : CursorMove("\x1b[", column - column_, "C"));
    }
    if (!waitingToWrap && row == row_ && column < column_) {
      consider(column == column_ - 1 ? CursorMove("\b")
                                     : CursorMove("\x1b[", column_ - column, "D"));
    }
  }
  out.append(best.bytes.data(), best.size);
  row_ = row;
  column_ = column;
}

void ScreenRenderer::set_attribute(std::uint8_t attribute, std::string& out) {
  if (attribute_ == attribute) return;
  if (attribute_ < 0) {
    // After an unknown state a reset first drops whatever else a command left (bold, reverse).
    out += "\x1b[0;";
    out += sgr_for_attribute(attribute, colours_);
  } else {
    // Only the colour that changed: a highlight moved over text keeps its foreground.
    const auto before = static_cast<std::uint8_t>(attribute_);
    const bool foreground = attribute_foreground(before) != attribute_foreground(attribute);
    const bool background = attribute_background(before) != attribute_background(attribute);
    // The blink bit alone changes nothing shown; an empty SGR would reset the colours.
    if (!foreground && !background) {
      attribute_ = attribute;
      return;
    }
    out += "\x1b[";
    if (foreground) out += sgr_foreground(attribute_foreground(attribute), colours_);
    if (foreground && background) out += ';';
    if (background) out += sgr_background(attribute_background(attribute), colours_);
  }
  out += 'm';
  attribute_ = attribute;
}

void ScreenRenderer::put_cell(const ScreenMemory& memory, int row, int column, std::string& out) {
  const int offset = cell_offset(row, column);
  move_to(row, column, out);
  if (attribute_ != memory[offset + 1]) set_attribute(memory[offset + 1], out);
  const std::uint8_t code = memory[offset];
  if (code >= ' ' && code < 0x7F) {
    // Code page 437 is ASCII here, in either glyph set: most of a page's cells.
    out += static_cast<char>(code);
  } else if (glyphs_ == GlyphSet::utf8) {
    out += cp437::to_utf8(code);
  } else {
    out += cp437::ascii_stand_in(code);
  }
  shown_[offset] = memory[offset];
  shown_[offset + 1] = memory[offset + 1];
  ++column_;
}

int ScreenRenderer::blank_run(const ScreenMemory& memory, int row, int column) const {
  const int first = cell_offset(row, column);
  if (memory[first] != blank) return 0;
  int length = 0;
  for (int c = column; c <= screen_columns; ++c) {
    const int offset = cell_offset(row, c);
    if (memory[offset] != blank || memory[offset + 1] != memory[first + 1]) break;
    ++length;
  }
  return length;
}

void ScreenRenderer::erase_screen(const ScreenMemory& memory, std::string& out) {
  int blanks[256] = {};
  for (int offset = 0; offset < screen_memory_size; offset += 2) {
    if (memory[offset] == blank) ++blanks[memory[offset + 1]];
  }
  const auto attribute = static_cast<std::uint8_t>(std::max_element(blanks, blanks + 256) - blanks);
  set_attribute(attribute, out);
  out += "\x1b[2J";
  for (int offset = 0; offset < screen_memory_size; offset += 2) {
    shown_[offset] = blank;
    shown_[offset + 1] = attribute;
  }
  shownValid_ = true;
}

void ScreenRenderer::blank_row_in_default_colours(int row, std::string& out) {
  move_to(row, 1, out);
  // The SGR in force is then none that an attribute byte names.
  out += "\x1b[0m";
  attribute_ = -1;
  if (erase_) {
    out += fillsTerminal_ ? "\x1b[K" : "\x1b[" + number(screen_columns) + "X";
  } else {
    out.append(screen_columns, ' ');
    column_ = screen_columns + 1;
  }
}

void ScreenRenderer::render(const ScreenMemory& memory, const DisplayCursor& cursor,
                            std::string& out) {
  std::string cells;
  if (!shownValid_ && erase_ && fillsTerminal_) erase_screen(memory, cells);
  const bool full = !shownValid_;
  auto changed = [&](int row, int column) {
    const int offset = cell_offset(row, column);
    const auto rowBit = static_cast<std::size_t>(row - 1);
    return full || shownInDefaultColours_[rowBit] || rowsForgotten_[rowBit] ||
           shown_[offset] != memory[offset] || shown_[offset + 1] != memory[offset + 1];
  };

  for (int row = 1; row <= screen_rows; ++row) {
    const auto rowBit = static_cast<std::size_t>(row - 1);
    if (defaultRows_[rowBit]) {
      if (full || !shownInDefaultColours_[rowBit] || rowsForgotten_[rowBit]) {
        blank_row_in_default_colours(row, cells);
      }
      shownInDefaultColours_.set(rowBit);
      continue;
    }
    // A frame changes a few rows at most: a row whose cells are all as shown is passed whole.
    const int rowStart = cell_offset(row, 1);
    if (!full && !shownInDefaultColours_[rowBit] && !rowsForgotten_[rowBit] &&
        std::equal(memory.begin() + rowStart, memory.begin() + rowStart + bytes_per_row,
                   shown_.begin() + rowStart)) {
      continue;
    }
    for (int column = 1; column <= screen_columns; ++column) {
      if (!changed(row, column)) continue;
      if (erase_) {
        // Blanks in one colour, to the end of the row or long enough to jump over, are erased
        // in that colour; the erase stops at column 80, whatever the terminal's width.
        const int run = blank_run(memory, row, column);
        const bool toRowEnd = column + run > screen_columns;
        // ESC [ K, or ESC [ n X.
        const bool toTerminalEdge = toRowEnd && fillsTerminal_;
        const int eraseSize = run < 2 ? 0 : toTerminalEdge ? 3 : 3 + digit_count(run);
        const int saving = run - eraseSize - (toRowEnd ? 0 : max_forward_move);
        if (run > 1 && saving > 0) {
          move_to(row, column, cells);
          set_attribute(memory[cell_offset(row, column) + 1], cells);
          if (toTerminalEdge) {
            cells += "\x1b[K";
          } else {
            cells += "\x1b[";
            append_number(run, cells);
            cells += 'X';
          }
          for (int c = column; c < column + run; ++c) {
            const int offset = cell_offset(row, c);
            shown_[offset] = memory[offset];
            shown_[offset + 1] = memory[offset + 1];
          }
          column += run - 1;
          continue;
        }
      }
      // Bridge a short gap by writing its unchanged cells again when they share the colours.
      if (row == row_ && column > column_ && column - column_ <= max_rewrite_gap) {
        bool sameColours = true;
        for (int c = column_; c < column; ++c) {
          sameColours = sameColours && memory[cell_offset(row, c) + 1] == attribute_;
        }
        if (sameColours) {
          for (int c = column_; c < column; ++c) put_cell(memory, row, c, cells);
        }
      }
      put_cell(memory, row, column, cells);
    }
    shownInDefaultColours_.reset(rowBit);
  }
  shownValid_ = true;
  rowsForgotten_.reset();
  // The cursor stays out of sight while cells are drawn, so it never flickers across the screen.
  if (!cells.empty() && cursorVisible_ != 0) {
    out += "\x1b[?25l";
    cursorVisible_ = 0;
  }
  out += cells;
  if (cursor.visible) {
    move_to(cursor.row, cursor.column, out);
    if (cursorVisible_ != 1) out += "\x1b[?25h";
    cursorVisible_ = 1;
  } else if (cursorVisible_ != 0) {
    out += "\x1b[?25l";
    cursorVisible_ = 0;
  }
}

}  // namespace mapbrowser

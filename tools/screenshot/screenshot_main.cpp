// screenshot: runs a program in a pseudo-terminal, types a key script with waits in between,
// and writes what the terminal shows as PNG pictures. The README's pictures are made with it
// (scripts/pictures).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pty_driver/pty_session.h"
#include "screenshot/key_script.h"
#include "screenshot/psf_font.h"
#include "screenshot/screen_picture.h"
#include "support/terminal_image_decoding.h"

namespace mapbrowser::tools {
namespace {

using std::chrono::milliseconds;
using testing::PtyCell;
using testing::PtyOptions;
using testing::PtySession;

// The default fonts come from a macro that must be a string literal, since it is joined to the raw
// strings on both sides at compile time. run() adds the list of key names after this text.
constexpr std::string_view usage_text =
    R"(usage: screenshot [OPTION]... STEP... -- PROGRAM [ARGUMENT]...
Runs PROGRAM in a pseudo-terminal and does the steps in order.

Options:
  --cd DIR            run the program in DIR
  --size ROWSxCOLS    the terminal's size (default 25x80)
  --env NAME=VALUE    add to the program's environment (TERM is xterm-256color)
  --font FILE         a PSF console font; give several to fill one's gaps from the
                      next (default: )" MAPBROWSER_DEFAULT_FONTS R"()
  --scale N           draw each pixel as N x N pixels (default 1: 8 x 16 a cell)
  --timeout MS        how long a wait may take (default 5000)
Steps:
  --wait TEXT         wait until the screen shows TEXT
  --idle MS           wait until the program has written nothing for MS ms
  --keys KEYS         type KEYS: text, and named keys in angle brackets
  --answer KEYS       send the bytes of KEYS in one write, as a terminal's answer comes
  --shot FILE         write the screen as it is now to FILE (PNG)
  --exit STATUS       wait for the program to end with exit status STATUS
Exit status: 0 when every step was done, 1 when one failed (the screen is printed
to standard error), 2 for a bad command line.
)";

// One action from the command line: kind is the option without its dashes ("wait", "shot"), and
// value stays text that run_step() parses again when the step's turn comes.
struct Step {
  std::string kind;
  std::string value;
};

struct Options {
  PtyOptions pty;
  std::vector<std::string> fonts;
  milliseconds timeout{5000};
  int scale = 1;
  std::vector<Step> steps;
};

// Accepts a number only when stoi used the whole text: "12x" stops after 2 of 3 characters and is
// refused. Empty and overflowing text make stoi throw, which ends in the same error, and negative
// values are refused too. The option's name goes into the message.
int to_number(const std::string& text, const std::string& what) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || value < 0) {
    throw std::invalid_argument(what + ": not a number: " + text);
  }
  return value;
}

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Runs one place past the end so that the last part is closed like the others. Empty parts are
  // dropped: "a::b" gives "a" and "b".
  for (std::size_t at = 0; at <= text.size(); ++at) {
    if (at == text.size() || text[at] == separator) {
      if (at > start) parts.emplace_back(text.substr(start, at - start));
      start = at + 1;
    }
  }
  return parts;
}

// Options may come in any order among the steps, since they are collected first and apply to the
// whole run; steps keep their order. Every error is thrown as std::invalid_argument, which run()
// answers with the usage text and status 2.
Options parse_command_line(int argc, char** argv) {
  Options options;
  int i = 1;
  auto value = [&](const std::string& option) -> std::string {
    if (i + 1 >= argc) throw std::invalid_argument(option + " needs a value");
    // Moves the shared index onto the value, so the main loop goes on after it. The next argument
    // is taken whatever it looks like, even one that starts with dashes.
    return argv[++i];
  };
  for (; i < argc; ++i) {
    const std::string option = argv[i];
    // The only way to reach the program's name, because a bare word before it is refused as an
    // unknown option. What follows belongs to the program and is not parsed.
    if (option == "--") {
      ++i;
      break;
    } else if (option == "--cd") {
      options.pty.workingDirectory = value(option);
    } else if (option == "--size") {
      const std::string size = value(option);
      const std::size_t x = size.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--size: ROWSxCOLS");
      // Splits at the first x: "25x80" gives 25 rows and 80 columns, while "25x80x1" fails on
      // "80x1".
      options.pty.rows = to_number(size.substr(0, x), "--size");
      options.pty.columns = to_number(size.substr(x + 1), "--size");
    } else if (option == "--env") {
      const std::string entry = value(option);
      const std::size_t equals = entry.find('=');
      if (equals == std::string::npos) throw std::invalid_argument("--env: NAME=VALUE");
      // Only the first equals sign separates, so A=b=c sets A to "b=c".
      options.pty.environment.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
    } else if (option == "--font") {
      options.fonts.push_back(value(option));
    } else if (option == "--scale") {
      options.scale = to_number(value(option), option);
      if (options.scale < 1 || options.scale > 8) throw std::invalid_argument("--scale: 1 to 8");
    } else if (option == "--timeout") {
      options.timeout = milliseconds(to_number(value(option), option));
    } else if (option == "--wait" || option == "--idle" || option == "--keys" ||
               option == "--answer" || option == "--shot" || option == "--exit") {
      Step step{option.substr(2), value(option)};
      // The number is thrown away here; the call only makes a bad one fail before the program is
      // started.
      if (step.kind == "idle" || step.kind == "exit") to_number(step.value, option);
      // Reject a bad script before starting.
      if (step.kind == "keys" || step.kind == "answer") parse_keys(step.value);
      options.steps.push_back(std::move(step));
    } else {
      throw std::invalid_argument("unknown option " + option);
    }
  }
  // True both when "--" is absent and when nothing follows it.
  if (i >= argc) throw std::invalid_argument("no program given");
  options.pty.program = argv[i];
  for (++i; i < argc; ++i) options.pty.arguments.emplace_back(argv[i]);
  // Fonts given with --font replace the default list instead of adding to it.
  if (options.fonts.empty()) options.fonts = split(MAPBROWSER_DEFAULT_FONTS, ':');
  return options;
}

// The kitty image the program shows now, if any (the last one sent after the last deletion),
// laid over the cells from the row the cursor was moved to before it, as a terminal that takes
// the kitty graphics protocol draws it; its pixels one for one, the font's cells being the
// program's told cell size.
void draw_kitty_image(const std::string& output, int rows, ScreenPicture& picture) {
  const std::size_t sent = output.rfind("\x1b_Ga=T");
  const std::size_t deleted = output.rfind("\x1b_Ga=d");
  // A deletion after the last image means nothing is on show; one before it does not matter.
  if (sent == std::string::npos || (deleted != std::string::npos && deleted > sent)) return;
  const testing::DecodedImage image = testing::decode_kitty(std::string_view(output).substr(sent));
  // The move before it: ESC [ row ; 1 H.
  const std::size_t move = output.rfind("\x1b[", sent);
  // atoi stops at the semicolon, so "5;1H" gives 5. A move without a number gives 0, which the
  // next line raises to row 1.
  const int row = move == std::string::npos ? 1 : std::atoi(output.c_str() + move + 2);
  // The picture's height over the rows is the cell height: with 400 pixels and 25 rows it is 16,
  // so row 5 starts at pixel 64.
  const int top = (std::max(row, 1) - 1) * (picture.height() / rows);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // The pixel is packed as 0xRRGGBB: 0xAA5500 splits into AA, 55 and 00, each cast keeping the
      // low eight bits. Parts of the image beyond the picture are dropped by set_pixel().
      const std::int32_t shade = image.at(x, y);
      picture.set_pixel(
          x, top + y,
          Rgb{static_cast<std::uint8_t>(shade >> 16), static_cast<std::uint8_t>(shade >> 8),
              static_cast<std::uint8_t>(shade)});
    }
  }
}

// Builds a fresh picture for each shot, so nothing carries over from an earlier one.
void take_picture(const PtySession& session, const FontStack& fonts, const std::string& path,
                  int scale) {
  ScreenPicture picture(session.rows(), session.columns(), fonts);
  for (int row = 1; row <= session.rows(); ++row) {
    for (int column = 1; column <= session.columns(); ++column) {
      const PtyCell cell = session.cell(row, column);
      // A negative colour stands for the terminal's default, drawn here as light grey (7) on black
      // (0).
      PictureCell drawn{cell.glyph, cell.foreground < 0 ? 7 : cell.foreground,
                        cell.background < 0 ? 0 : cell.background};
      // Terminals commonly show bold in the bright colours; the PC has no other bold.
      if (cell.bold && drawn.foreground < 8) drawn.foreground += 8;
      // Swapped after the brightening, so the bright colour moves with the text colour: a bold
      // reversed default cell becomes 0 on 15.
      if (cell.reverse) std::swap(drawn.foreground, drawn.background);
      picture.draw(row, column, drawn);
    }
  }
  // Must follow the cell loop, or the cells would paint over the image.
  draw_kitty_image(session.output(), session.rows(), picture);
  picture.write_png(path, scale);
}

// Does one step; false when it could not be done in time.
bool run_step(PtySession& session, const Step& step, const FontStack& fonts,
              const Options& options) {
  const milliseconds timeout = options.timeout;
  if (step.kind == "wait") return session.wait_for_text(step.value, timeout);
  if (step.kind == "idle") {
    return session.wait_idle(milliseconds(to_number(step.value, "--idle")), timeout);
  }
  if (step.kind == "answer") {
    // All at once, as a terminal writes its answer to a question.
    std::string bytes;
    // Joins the keys into one string because a send for each key would split the answer into
    // several writes.
    for (const std::string& key : parse_keys(step.value)) bytes += key;
    session.send(bytes);
    return true;
  }
  if (step.kind == "keys") {
    for (const std::string& key : parse_keys(step.value)) {
      session.send(key);
      // A pause after each key, so that a lone Esc is not read as the start of the next
      // key's sequence, and each key is seen as one.
      session.wait_idle(milliseconds(80), timeout);
    }
    // The results of the pauses are not looked at, so a program that keeps writing does not fail
    // this step.
    return true;
  }
  if (step.kind == "shot") {
    session.pump();
    take_picture(session, fonts, step.value, options.scale);
    return true;
  }
  // "exit"
  if (session.wait_exit(timeout) == -1) return false;
  // A wrong status fails the step just as a timeout does; run() then prints the status the program
  // really ended with.
  return session.exit_code() == to_number(step.value, "--exit");
}

int run(int argc, char** argv) {
  Options options;
  try {
    // Only errors from parsing give status 2. Exceptions thrown later, such as for a font that
    // cannot be read, pass to main() and give 1.
    options = parse_command_line(argc, argv);
  } catch (const std::invalid_argument& error) {
    std::cerr << "screenshot: " << error.what() << "\n\n"
              << usage_text << "Named keys: " << key_names() << '\n';
    return 2;
  }
  std::vector<PsfFont> loaded;
  // Fonts are loaded before the session is made, so a bad font stops the run before the program
  // starts. Their order is the order in which glyphs are looked up.
  for (const std::string& path : options.fonts) loaded.push_back(PsfFont::load(path));
  const FontStack fonts(std::move(loaded));

  PtySession session(options.pty);
  for (const Step& step : options.steps) {
    // The first failed step ends the run; later steps, shots included, are not done.
    if (!run_step(session, step, fonts, options)) {
      std::cerr << "screenshot: step --" << step.kind << ' ' << step.value << " failed";
      if (session.exited()) std::cerr << " (the program ended with " << session.exit_code() << ')';
      std::cerr << "; the screen:\n" << session.screen_text();
      return 1;
    }
  }
  return 0;
}

}  // namespace
}  // namespace mapbrowser::tools

int main(int argc, char** argv) {
  // Catches what run() lets through, such as a PNG that cannot be written, and reports it without
  // the usage text or the screen.
  try {
    return mapbrowser::tools::run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "screenshot: " << error.what() << '\n';
    return 1;
  }
}

// A small program on the console layers and the real terminal, for the hand-over tests and for
// trying the terminal by hand: it draws a coloured screen with code page 437 glyphs, shows each
// key it gets, runs the command given as its argument on C, and ends on Q, a hang-up or a
// signal, or crashes on S.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "console/stop_request.h"
#include "console/text_screen.h"
#include "host/posix/signals.h"
#include "host/terminal/terminal_session.h"

using namespace mapbrowser;

namespace {

void draw(TextScreen& screen) {
  screen.set_colors(15, 1);
  screen.clear_screen();
  screen.print_line("TERMINAL DEMO  C: run the command  K: stop by SIGTERM  S: crash  Q: quit");
  screen.set_colors(14, 4);
  std::string glyphs;
  for (int code = 176; code <= 223; ++code) glyphs += static_cast<char>(code);
  screen.print_line(glyphs);
  screen.set_colors(7, 0);
  for (int colour = 0; colour < 16; ++colour) {
    screen.set_colors(colour, 7 - colour % 8);
    screen.print_text("\xDC\xDB");
  }
  screen.set_colors(7, 0);
  screen.move_cursor(25, 1);
  screen.print_text("row 25");
}

std::string describe(const std::string& key) {
  std::string text = "key";
  for (const char c : key) text += " " + std::to_string(static_cast<unsigned char>(c));
  return text + "    ";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "echo command output";
  install_signal_policy();
  TerminalDevices devices =
      open_terminal_devices(::isatty(0) != 0, capabilities_from_environment());
  TextScreen screen(*devices.display);
  screen.open_screen();
  draw(screen);
  for (;;) {
    screen.flush();
    std::string key;
    const PollStatus status = devices.keyboard->poll(key);
    // A hang-up or a request to terminate ends the run in order, as the browser's does.
    if (const int signal = stop_request(); signal != 0) {
      screen.restore_screen();
      return 128 + signal;
    }
    if (status == PollStatus::end_of_input) break;
    if (status == PollStatus::none) {
      devices.keyboard->wait();
      continue;
    }
    if (key == "q") break;
    if (key == "k") std::raise(SIGTERM);
    if (key == "s") std::raise(SIGSEGV);
    if (key == "c") {
      screen.release_screen();
      const int ignored = std::system(command.c_str());
      static_cast<void>(ignored);
      screen.reclaim_screen();
      const std::string where = "(" + std::to_string(screen.outputRow()) + "," +
                                std::to_string(screen.outputColumn()) + ")";
      screen.print_text("back" + where);
      continue;
    }
    const int row = screen.outputRow();
    const int column = screen.outputColumn();
    screen.move_cursor(10, 1);
    screen.print_text(describe(key));
    screen.move_cursor(row, column);
  }
  screen.move_cursor(24, 1);
  screen.print_line("bye");
  screen.restore_screen();
  return 0;
}

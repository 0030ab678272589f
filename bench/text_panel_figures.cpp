// The text panel's figures: a text of 64 KB written here, in lines of words of every length,
// some with tabs, and the medians of the presses in the browser.
#include "text_panel_figures.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>

namespace mapbrowser::bench {
namespace {

constexpr std::size_t text_bytes = 64 * 1024;

std::string folder_of(const std::string& base) {
  return base + "/text-panel";
}

// Lines of 1 to 200 characters, a word of 1 to 12 letters at a time, CR LF at their ends, a tab
// at the start of every seventh: most rows are wrapped, some are cut.
std::string author_text() {
  std::string text;
  unsigned state = 12345;
  const auto next = [&state](unsigned range) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % range;
  };
  for (int line = 0; text.size() < text_bytes; ++line) {
    if (line % 7 == 0) text += '\t';
    const std::size_t length = 1 + next(200);
    for (std::size_t start = text.size(); text.size() - start < length;) {
      text.append(1 + next(12), static_cast<char>('a' + next(26)));
      text += ' ';
    }
    text += "\r\n";
  }
  text.resize(text_bytes);
  return text;
}

bool panel_open(const PtySession& session) {
  return session.row_text(24).starts_with("  [T/ESC/ENTER] close");
}

}  // namespace

void make_text_panel_folder(const std::string& base) {
  const std::string folder = folder_of(base);
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/castle.map", std::ios::binary) << std::string(1024, '\0');
  std::ofstream(folder + "/castle.txt", std::ios::binary) << author_text();
}

void measure_text_panel(const ProgramProfile& browser, const std::string& base,
                        const std::string& home, int presses, TextPanelFigures& figures) {
  if (figures.keys.empty()) {
    for (const char* label : {"T, opening the panel", "Down", "Page Down", "T, closing it"}) {
      figures.keys.push_back({label, {}});
    }
  }
  try {
    const MapFolder folder{folder_of(base), {"CASTLE.MAP"}, 2};
    PtySession session(session_options(browser, folder, home));
    if (!session.wait_for_text("Maps found: 1", Milliseconds(20000))) {
      figures.problem = "no first frame";
      return;
    }
    session.wait_idle(Milliseconds(300), Milliseconds(5000));
    for (int i = 0; i < presses; ++i) {
      figures.keys[0].samples.push_back(answer_of(session, [&] { session.send("t"); }));
      if (!panel_open(session)) {
        figures.problem = "T did not open the panel";
        break;
      }
      figures.keys[1].samples.push_back(answer_of(session, [&] { session.press(VTERM_KEY_DOWN); }));
      figures.keys[2].samples.push_back(
          answer_of(session, [&] { session.press(VTERM_KEY_PAGEDOWN); }));
      figures.keys[3].samples.push_back(answer_of(session, [&] { session.send("t"); }));
      if (panel_open(session)) {
        figures.problem = "T did not close the panel";
        break;
      }
    }
    browser.quit(session);
  } catch (const std::exception& error) {
    figures.problem = error.what();
  }
}

void print_text_panel(std::ostream& out, const TextPanelFigures& figures) {
  out << "\ntext panel, a key (a text of 64 KB beside the map; median of every press):\n";
  if (!figures.problem.empty()) out << "  " << figures.problem << "\n";
  for (const TextPanelKey& key : figures.keys) {
    print_key_line(out, key.label, key.samples, "<= 10 ms");
  }
}

}  // namespace mapbrowser::bench

// The figures of the text beside a map: its folders written here, and the medians of the
// presses in the browser.
#include "map_text_figures.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>

#include "map_folder.h"

namespace mapbrowser::bench {
namespace {

// Writes map folders with and without texts beside the maps, drives the browser through them and
// prints how long its answers take. make_map_text_folders has to run first, since the measuring
// functions just open what it wrote and wait for the number of maps it made. measure_map_text
// starts the sessions and appends samples to figures that the caller keeps between rounds, and
// print_map_text takes medians over whatever has gathered there. The figures hold a single problem
// text, so a later problem replaces an earlier one.
constexpr std::size_t text_bytes = 64 * 1024;
constexpr int find_maps = 3548;
// Sessions a round that open the find line once each: its first `/` is the one that reads.
constexpr int find_sessions = 3;

std::string cursor_folder(const std::string& base) {
  return base + "/map-text-cursor";
}
std::string find_folder(const std::string& base, bool texts) {
  return base + (texts ? "/map-text-find" : "/map-text-find-plain");
}

// A text as authors write them: the title and author lines, then lines of words, CR LF at their
// ends, padded to `size` bytes.
std::string author_text(const std::string& title, std::size_t size) {
  std::string text = "Title: " + title + "\r\nAuthor: A. Builder\r\n\r\n";
  // Whole lines of 61 bytes are added until the size is reached or passed, then resize cuts the
  // excess. For "The Map 0" and 65,536 bytes the head takes 40, 1,074 lines bring it to 65,554 and
  // the last 18 go, so the text ends in the middle of a line.
  while (text.size() < size)
    text += "Some rooms, a few lifts and a secret behind the third wall.\r\n";
  text.resize(size);
  return text;
}

bool ready(PtySession& session, int maps) {
  if (!session.wait_for_text("Maps found: " + std::to_string(maps), Milliseconds(20000))) {
    return false;
  }
  // Without this quiet spell the rest of the first frame could be taken for the answer to the
  // first key.
  session.wait_idle(Milliseconds(300), Milliseconds(5000));
  return true;
}

void measure_cursor(const ProgramProfile& browser, const std::string& base, const std::string& home,
                    int presses, MapTextFigures& figures) {
  // Maps 0 and 2 have texts, 1 and 3 none: Right, Right, Right, Left, Left, Left from the
  // first lands on each kind three times.
  const MapFolder folder{cursor_folder(base), {"M0.MAP", "M1.MAP", "M2.MAP", "M3.MAP"}, 6};
  PtySession session(session_options(browser, folder, home));
  if (!ready(session, 4)) {
    figures.problem = "no first frame in the cursor's folder";
    return;
  }
  const VTermKey moves[] = {VTERM_KEY_RIGHT, VTERM_KEY_RIGHT, VTERM_KEY_RIGHT,
                            VTERM_KEY_LEFT,  VTERM_KEY_LEFT,  VTERM_KEY_LEFT};
  // A round ends where it began, and a remainder is dropped: 20 presses give 3 rounds, so 18 moves
  // and 9 samples of either kind. Fewer than 6 still give one round.
  for (int round = 0; round < std::max(1, presses / 6); ++round) {
    int slot = 0;
    for (const VTermKey key : moves) {
      // From 0 the slot runs 1, 2, 3, 2, 1, 0; the even ones are the maps that
      // make_map_text_folders gave a text.
      slot += key == VTERM_KEY_RIGHT ? 1 : -1;
      const KeySample sample = answer_of(session, [&] { session.press(key); });
      (slot % 2 == 0 ? figures.ontoText : figures.ontoPlain).push_back(sample);
    }
  }
  // The slot is counted here, not read from the screen, so this checks that the cursor really is
  // back on map 0. The samples are kept even if it is not.
  if (session.row_text(24).find("The Map 0") == std::string::npos) {
    figures.problem = "row 24 does not show the first map's title";
  }
  browser.quit(session);
}

void measure_find(const ProgramProfile& browser, const std::string& base, const std::string& home,
                  bool texts, std::vector<KeySample>& samples, std::string& problem) {
  const MapFolder folder{find_folder(base, texts), {}, 0};
  for (int i = 0; i < find_sessions; ++i) {
    PtySession session(session_options(browser, folder, home));
    if (!ready(session, find_maps)) {
      problem = "no first frame in the find line's folder";
      return;
    }
    samples.push_back(answer_of(session, [&] { session.send("/"); }));
    if (!session.row_text(24).starts_with("  Find:")) problem = "/ did not open the find line";
    // The sample is dropped: answer_of serves here to let the output settle before the session
    // quits.
    answer_of(session, [&] { session.press(VTERM_KEY_ESCAPE); });
    browser.quit(session);
  }
}

}  // namespace

void make_map_text_folders(const std::string& base) {
  const std::string cursor = cursor_folder(base);
  std::filesystem::create_directories(cursor);
  for (int i = 0; i < 4; ++i) {
    const std::string name = cursor + "/m" + std::to_string(i);
    // One size for every map, so that the moves differ only in the text.
    std::ofstream(name + ".map", std::ios::binary) << std::string(1024, '\0');
    if (i % 2 == 0) {
      std::ofstream(name + ".txt", std::ios::binary)
          << author_text("The Map " + std::to_string(i), text_bytes);
    }
  }
  for (const bool texts : {true, false}) {
    const std::string folder = find_folder(base, texts);
    // Just the base is created, because make_map_folder wants a folder that does not exist yet.
    // For the same reason a second call with the same base breaks its precondition.
    std::filesystem::create_directories(base);
    const std::vector<std::string> names = make_map_folder(folder, find_maps, MapNames::long_names);
    if (!texts) continue;
    for (const std::string& name : names) {
      // Takes off the four characters of ".map", so that the text gets the stem of its map.
      const std::string stem = name.substr(0, name.size() - 4);
      std::ofstream(folder + "/" + stem + ".txt", std::ios::binary)
          << author_text("The " + stem, 2048);
    }
  }
}

void measure_map_text(const ProgramProfile& browser, const std::string& base,
                      const std::string& home, int presses, MapTextFigures& figures) {
  try {
    measure_cursor(browser, base, home, presses, figures);
    measure_find(browser, base, home, true, figures.findWithTexts, figures.problem);
    measure_find(browser, base, home, false, figures.findWithout, figures.problem);
  } catch (const std::exception& error) {
    figures.problem = error.what();
  }
}

void print_map_text(std::ostream& out, const MapTextFigures& figures) {
  out << "\nthe text beside a map (median of every press; max in brackets):\n";
  if (!figures.problem.empty()) out << "  " << figures.problem << "\n";
  const auto line = [&out](const std::string& label, const std::vector<KeySample>& samples,
                           const std::string& goal) {
    if (samples.empty()) return;
    out << "  " << std::left << std::setw(56) << label << std::right << std::fixed
        << std::setprecision(2) << std::setw(8) << median_of(samples) << " ms  (max "
        << slowest_of(samples) << " ms)" << goal << "\n";
  };
  line("a move onto a map with a text of 64 KB", figures.ontoText, "");
  line("a move onto a map without a text", figures.ontoPlain, "");
  // With one list empty its median would be 0 and the other's whole time would pass for the cost.
  // This is a difference of two medians, so noise can make it negative.
  if (!figures.ontoText.empty() && !figures.ontoPlain.empty()) {
    out << "  " << std::left << std::setw(56) << "  the text's cost" << std::right << std::fixed
        << std::setprecision(2) << std::setw(8)
        << median_of(figures.ontoText) - median_of(figures.ontoPlain)
        << " ms                   goal: <= 1 ms\n";
  }
  line("the first / of the find line, 3,548 maps each with a text", figures.findWithTexts,
       "   goal: <= 60 ms");
  line("the first / of the find line, the same maps without texts", figures.findWithout, "");
}

}  // namespace mapbrowser::bench

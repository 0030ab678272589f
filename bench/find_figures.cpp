// Timing the find line's keys as the other keys are timed: from sending the key to its answer's
// last byte (answer_of).
#include "find_figures.h"

#include <exception>

#include "process_figures.h"

namespace mapbrowser::bench {

FindFigures measure_find_line(const ProgramProfile& browser, const MapFolder& folder,
                              const std::string& home, int targets) {
  FindFigures figures;
  try {
    PtySession session(session_options(browser, folder, home));
    if (!session.wait_until([&](const PtySession& s) { return browser.frameComplete(s, folder); },
                            Milliseconds(20000))) {
      figures.problem = "no first frame for the find line";
      return figures;
    }
    session.wait_idle(Milliseconds(300), Milliseconds(10000));
    const auto typed = [&](std::string bytes) {
      figures.samples.push_back(answer_of(session, [&] { session.send(bytes); }));
      figures.keys.push_back(bytes == "\x7f" ? "Backspace" : bytes);
    };
    const auto pressed = [&](VTermKey key) {
      figures.samples.push_back(answer_of(session, [&] { session.press(key); }));
      figures.keys.push_back(key == VTERM_KEY_DOWN ? "Down" : "Up");
    };
    typed("/");
    const std::size_t count = folder.names.size();
    for (int target = 0; target < targets && count > 0; ++target) {
      // Spread over the list, so that most finds turn the page.
      const std::string& name =
          folder.names[(static_cast<std::size_t>(target) * 1999 + 777) % count];
      for (const char c : name.substr(2, 4)) typed(std::string(1, c));
      for (int i = 0; i < 2; ++i) typed("\x7f");
      for (int i = 0; i < 3; ++i) pressed(VTERM_KEY_DOWN);
      for (int i = 0; i < 3; ++i) pressed(VTERM_KEY_UP);
      for (int i = 0; i < 2; ++i) typed("\x7f");
    }
    // Esc closes the line; not counted, since the terminal's lone Esc is only known as the key
    // after the input decoder's wait for more of a sequence.
    answer_of(session, [&] { session.press(VTERM_KEY_ESCAPE); });
    session.wait_idle(Milliseconds(300), Milliseconds(5000));
    if (const auto process = read_process_figures(session.pid())) {
      figures.peakResidentMegabytes = static_cast<double>(process->peakResidentKb) / 1024.0;
    }
    browser.quit(session);
    if (!session.exited()) figures.problem = "did not quit after the find line";
  } catch (const std::exception& error) {
    figures.problem = error.what();
  }
  return figures;
}

}  // namespace mapbrowser::bench

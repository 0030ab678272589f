// The three programs the benchmark runs, and what each needs: how to start it without any
// configuration of the user's, when its first frame is complete, which keys it understands and
// how to quit it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pty_driver/pty_session.h"

namespace mapbrowser::bench {

// The benchmark runs its programs with the tests' pseudo-terminal driver.
using testing::PtyOptions;
using testing::PtySession;
using Clock = PtySession::Clock;
using Milliseconds = PtySession::Milliseconds;

// A folder made for the run: where it is and what it holds.
struct MapFolder {
  std::string path;
  std::vector<std::string> names;  // the maps, in byte order
  std::size_t entries = 0;         // the maps and the other files
};

struct ProgramProfile {
  std::string name;
  std::string program;  // a path or a name in PATH
  std::vector<std::string> arguments;
  // Entries of its environment, over those the benchmark sets or removes.
  std::vector<std::pair<std::string, std::string>> environment;
  std::string settings;  // how it is run, for the report
  // True once the screen shows the whole first frame for this folder.
  std::function<bool(const PtySession&, const MapFolder&)> frameComplete;
  // Set when Right does not move this program's highlight: why it is not pressed.
  std::optional<std::string> rightUnsupported;
  // Ends the program the way its user would.
  std::function<void(PtySession&)> quit;
  // Set for a program that shows the first frame alone and takes no keys.
  bool firstFrameOnly = false;
};

// The browser as it runs by default, its own folder work inside it; or with COMSPEC naming its
// mapshell, which does that work in processes of its own as before.
ProgramProfile browser_profile(const std::string& binary);
ProgramProfile browser_with_processes_profile(const std::string& binary,
                                              const std::string& mapshell);
// The name of the browser's results of its default way, which the goals and the ratios are of.
inline constexpr const char* browser_name = "mapbrowser";
ProgramProfile nnn_profile();
ProgramProfile mc_profile();
// The floor: a program that reads the folder once and writes the browser's first frame, given
// as its argument, in one write. Its frame is complete when the browser's would be.
inline constexpr const char* floor_name = "floor";
ProgramProfile floor_profile(const std::string& binary);

// The session options for running the profile in the folder, with a home of its own.
PtyOptions session_options(const ProgramProfile& profile, const MapFolder& folder,
                           const std::string& home);

}  // namespace mapbrowser::bench

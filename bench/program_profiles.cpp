// The benchmark's knowledge of each program: arguments, the sign of a complete first frame,
// the keys and the way out.
#include "program_profiles.h"

#include <signal.h>

#include <string_view>

namespace mapbrowser::bench {
namespace {

bool shows(const PtySession& session, std::string_view text) {
  return session.screen_text().find(text) != std::string::npos;
}

// The name as a listing shows it: the first `width` characters.
std::string shown_name(const std::string& name, std::size_t width) {
  return name.substr(0, width);
}

void quit_with(PtySession& session, const std::function<void()>& first, std::string_view confirm) {
  first();
  if (session.wait_exit(Milliseconds(3000)) != -1) return;
  // A confirmation asked: answer it.
  session.send(confirm);
  session.wait_exit(Milliseconds(3000));
}

}  // namespace

ProgramProfile browser_profile(const std::string& binary) {
  ProgramProfile profile;
  profile.name = browser_name;
  profile.program = binary;
  profile.settings =
      "mapbrowser with its own mapshell, which does the folder work inside the browser; the "
      "figures are of the browser process, the launches' mapshell runs are children of its own";
  // The page is drawn first and the status row last: the count and the help hint end it.
  profile.frameComplete = [](const PtySession& session, const MapFolder& folder) {
    const std::string status = session.row_text(23);
    return status.find("Maps found: " + std::to_string(folder.names.size())) != std::string::npos &&
           session.row_text(24).find("Press [F1] for Help") != std::string::npos;
  };
  profile.quit = [](PtySession& session) {
    quit_with(
        session, [&] { session.press(VTERM_KEY_ESCAPE); }, " ");
  };
  return profile;
}

ProgramProfile browser_with_processes_profile(const std::string& binary,
                                              const std::string& mapshell) {
  ProgramProfile profile = browser_profile(binary);
  profile.name = "mapbrowser, mapshell processes";
  profile.environment = {{"COMSPEC", mapshell}};
  profile.settings =
      "mapbrowser with COMSPEC naming its mapshell, which does the folder work in processes of "
      "its own; the figures are of the browser process";
  return profile;
}

ProgramProfile nnn_profile() {
  ProgramProfile profile;
  profile.name = "nnn";
  profile.program = "nnn";
  profile.arguments = {};
  profile.settings = "nnn (its defaults, no configuration)";
  // The status line counts the entries ("1/3400", the other files too) once the listing is
  // drawn.
  profile.frameComplete = [](const PtySession& session, const MapFolder& folder) {
    return shows(session, "1/" + std::to_string(folder.entries)) &&
           shows(session, shown_name(folder.names.front(), 8));
  };
  profile.rightUnsupported = "Right opens the file in nnn";
  profile.quit = [](PtySession& session) {
    quit_with(
        session, [&] { session.send("q"); }, "y");
  };
  return profile;
}

ProgramProfile mc_profile() {
  ProgramProfile profile;
  profile.name = "mc";
  profile.program = "mc";
  profile.arguments = {"-d", "-u"};
  profile.settings = "mc -d -u (no mouse, no subshell)";
  // Both panels list the folder and the key bar is drawn.
  profile.frameComplete = [](const PtySession& session, const MapFolder& folder) {
    return session.row_text(25).find("Quit") != std::string::npos &&
           shows(session, shown_name(folder.names.front(), 8));
  };
  profile.rightUnsupported = "Right in mc's full listing moves nothing (it edits the command line)";
  profile.quit = [](PtySession& session) {
    quit_with(
        session, [&] { session.press(static_cast<VTermKey>(VTERM_KEY_FUNCTION(10))); }, "\r");
  };
  return profile;
}

ProgramProfile floor_profile(const std::string& binary) {
  ProgramProfile profile;
  profile.name = floor_name;
  profile.program = binary;
  profile.settings =
      "the floor: reads the folder once and writes the browser's first frame in one write";
  profile.frameComplete = browser_profile(binary).frameComplete;
  profile.firstFrameOnly = true;
  profile.quit = [](PtySession& session) {
    ::kill(session.pid(), SIGTERM);
    session.wait_exit(Milliseconds(3000));
  };
  return profile;
}

PtyOptions session_options(const ProgramProfile& profile, const MapFolder& folder,
                           const std::string& home) {
  PtyOptions options;
  options.program = profile.program;
  options.arguments = profile.arguments;
  options.workingDirectory = folder.path;
  // Every program's time runs from the moment the kernel's exec let it go.
  options.clockExec = true;
  // nnn takes its folder from PWD: it must name the folder the program starts in.
  options.environment = {{"HOME", home},
                         {"PWD", folder.path},
                         {"XDG_CONFIG_HOME", home + "/.config"},
                         {"XDG_DATA_HOME", home + "/.local/share"},
                         {"XDG_CACHE_HOME", home + "/.cache"},
                         {"LC_ALL", "C.UTF-8"},
                         {"TERM", "xterm-256color"},
                         {"SHELL", "/bin/sh"}};
  // Settings of the user's that would change what the programs draw or run.
  options.unset = {"COMSPEC",     "NNN_OPTS",  "NNN_COLORS", "NNN_PLUG",  "NNN_BMS", "NNN_OPENER",
                   "NNN_FCOLORS", "NNN_TRASH", "MC_SKIN",    "COLORTERM", "LANG",    "LANGUAGE"};
  for (const auto& entry : profile.environment) {
    std::erase(options.unset, entry.first);
    options.environment.push_back(entry);
  }
  return options;
}

}  // namespace mapbrowser::bench

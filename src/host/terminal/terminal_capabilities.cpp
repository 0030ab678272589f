#include "host/terminal/terminal_capabilities.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace mapbrowser {
namespace {

// The terminals that take xterm's private modes, by their TERM families. kitty calls itself
// xterm-kitty but does not.
bool takes_xterm_modes(std::string_view term) {
  if (term == "xterm-kitty") return false;
  constexpr std::array<std::string_view, 4> families = {"xterm", "rxvt", "screen", "tmux"};
  return std::any_of(families.begin(), families.end(),
                     [term](std::string_view family) { return term.starts_with(family); });
}

// The terminals whose erases fill with the background in force. GNU screen does so only when
// set up for it, and then says so in its TERM (screen-bce, screen-256color-bce).
bool erases_in_back_colour(std::string_view term) {
  if (term.starts_with("screen")) return term.find("bce") != std::string_view::npos;
  constexpr std::array<std::string_view, 9> families = {
      "xterm", "vte", "gnome", "kitty", "alacritty", "rxvt", "linux", "tmux", "foot"};
  return std::any_of(families.begin(), families.end(),
                     [term](std::string_view family) { return term.starts_with(family); });
}

bool is_utf8(std::string_view codeset) {
  std::string name;
  for (const char c : codeset) {
    if (c != '-' && c != '_')
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name == "utf8";
}

bool is_set(const char* value) {
  return value != nullptr && *value != '\0';
}

// GNU screen drops 24-bit colour codes, whatever the terminal outside it takes, and passes on
// the COLORTERM of the terminal it was started from. It says so in STY; a TERM of its family
// outside tmux (which sets TMUX, and may use that TERM too) is screen as well.
bool inside_gnu_screen(const TerminalEnvironment& environment, std::string_view term) {
  return is_set(environment.screenSession) ||
         (term.starts_with("screen") && !is_set(environment.tmux));
}

}  // namespace

TerminalCapabilities capabilities_for(const TerminalEnvironment& environment) {
  TerminalCapabilities capabilities;
  const std::string_view termName = environment.term != nullptr ? environment.term : "";
  const std::string_view colourName = environment.colorTerm != nullptr ? environment.colorTerm : "";
  capabilities.fullScreen = !termName.empty() && termName != "dumb";
  capabilities.glyphs = is_utf8(environment.codeset) ? GlyphSet::utf8 : GlyphSet::ascii;
  const bool exactShades = colourName == "truecolor" || colourName == "24bit";
  capabilities.colours = exactShades && !inside_gnu_screen(environment, termName)
                             ? ColourMode::rgb
                             : ColourMode::named;
  capabilities.xtermModes = takes_xterm_modes(termName);
  capabilities.backColourErase = erases_in_back_colour(termName);
  const bool multiplexed = inside_gnu_screen(environment, termName) || is_set(environment.tmux) ||
                           termName.starts_with("tmux");
  // The Linux virtual terminal shows no images, and would print the query.
  capabilities.images = capabilities.fullScreen && !multiplexed && termName != "linux" &&
                        !is_set(environment.noImages);
  return capabilities;
}

std::string_view ctype_locale_name(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* value : {lcAll, lcCtype, lang}) {
    if (value != nullptr && *value != '\0') return value;
  }
  return "C";
}

std::string_view codeset_in_locale_name(std::string_view localeName) {
  const std::size_t dot = localeName.find('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view codeset = localeName.substr(dot + 1);
  return codeset.substr(0, codeset.find('@'));
}

TerminalCapabilities capabilities_from_environment() {
  const std::string_view name =
      ctype_locale_name(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  std::string codeset(codeset_in_locale_name(name));
  if (codeset.empty()) {
    // The user's locale is looked at in a locale object of its own: the program's own locale
    // stays "C", so that no conversion of case or class of a byte depends on it.
    codeset = "ANSI_X3.4-1968";
    if (const locale_t user = ::newlocale(LC_CTYPE_MASK, "", locale_t{}); user != locale_t{}) {
      codeset = ::nl_langinfo_l(CODESET, user);
      ::freelocale(user);
    }
  }
  return capabilities_for({std::getenv("TERM"), std::getenv("COLORTERM"), codeset,
                           std::getenv("STY"), std::getenv("TMUX"),
                           std::getenv("MAPBROWSER_NO_IMAGES")});
}

}  // namespace mapbrowser

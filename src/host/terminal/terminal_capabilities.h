// What the user's terminal can show, decided once at start from the environment: whether it can
// draw a full screen at all, the locale's character set, exact colours, and xterm's own modes.
#pragma once

#include <string_view>

namespace mapbrowser {

// How the glyphs of code page 437 reach the terminal.
enum class GlyphSet {
  utf8,   // as the Unicode characters they are
  ascii,  // as plain ASCII stand-ins, for a locale whose character set is not UTF-8
};

// How the 16 PC colours reach the terminal.
enum class ColourMode {
  named,  // the terminal's 16 indexed colours, whatever its palette makes of them
  rgb,    // the PC's own shades, as 24-bit colours
};

struct TerminalCapabilities {
  bool fullScreen = true;  // false for TERM dumb or unset: no cursor moves, no colours
  GlyphSet glyphs = GlyphSet::utf8;
  ColourMode colours = ColourMode::named;
  // xterm's private modes (Alt sends Esc, 1036): other terminals log them as errors.
  bool xtermModes = false;
  // Back-colour erase: an erased cell takes the background in force, so that a run of blanks in
  // one colour can be sent as an erase rather than as spaces.
  bool backColourErase = false;
  // Whether the map view may ask the terminal for images (the kitty graphics protocol, sixel):
  // not inside tmux or GNU screen, which pass none on by default, nor on the Linux virtual
  // terminal, and not when MAPBROWSER_NO_IMAGES is set to anything but nothing.
  bool images = false;
};

// What the capabilities are decided from: the values of TERM, COLORTERM, STY (GNU screen's
// session), TMUX and MAPBROWSER_NO_IMAGES (null when unset), and the locale's character set as
// nl_langinfo(CODESET) names it.
struct TerminalEnvironment {
  const char* term = nullptr;
  const char* colorTerm = nullptr;
  std::string_view codeset;
  const char* screenSession = nullptr;
  const char* tmux = nullptr;
  const char* noImages = nullptr;  // MAPBROWSER_NO_IMAGES
};

TerminalCapabilities capabilities_for(const TerminalEnvironment& environment);

// The name of the locale whose character set applies, as the C library picks it: the first of
// LC_ALL, LC_CTYPE and LANG that is set and not empty, else "C".
std::string_view ctype_locale_name(const char* lcAll, const char* lcCtype, const char* lang);

// The character set that a locale's name gives after its dot ("UTF-8" of "en_US.UTF-8@euro");
// empty when the name gives none.
std::string_view codeset_in_locale_name(std::string_view localeName);

// The same from this process's environment and locale (LC_ALL, LC_CTYPE, LANG). The character
// set is the one the locale's name gives, so that a program linked static (whose C library
// loads no locale) draws as one linked against the shared C library does; the locale itself is
// asked only for a name without one ("en_US").
TerminalCapabilities capabilities_from_environment();

}  // namespace mapbrowser

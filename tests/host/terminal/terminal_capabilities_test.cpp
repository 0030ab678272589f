// What the program makes of TERM, COLORTERM and the locale's character set, and the ASCII
// stand-ins it draws code page 437 with when that character set is not UTF-8.
#include "host/terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace mapbrowser {
namespace {

TEST(TerminalCapabilities, FromTermColortermAndCodeset) {
  struct Case {
    const char* term;
    const char* colorTerm;
    const char* codeset;
    bool fullScreen;
    bool xtermModes;
    GlyphSet glyphs;
    ColourMode colours;
  };
  constexpr auto utf8 = GlyphSet::utf8;
  constexpr auto ascii = GlyphSet::ascii;
  constexpr auto named = ColourMode::named;
  constexpr auto rgb = ColourMode::rgb;
  const Case cases[] = {
      {"xterm-256color", nullptr, "UTF-8", true, true, utf8, named},
      {"xterm", "truecolor", "UTF-8", true, true, utf8, rgb},
      {"xterm-kitty", "truecolor", "UTF-8", true, false, utf8, rgb},
      {"rxvt-unicode-256color", nullptr, "UTF-8", true, true, utf8, named},
      {"screen.xterm-256color", nullptr, "utf8", true, true, utf8, named},
      {"tmux-256color", "24bit", "UTF-8", true, true, utf8, rgb},
      {"alacritty", "truecolor", "UTF-8", true, false, utf8, rgb},
      {"linux", nullptr, "ANSI_X3.4-1968", true, false, ascii, named},
      {"st-256color", "yes", "ISO-8859-1", true, false, ascii, named},
      {"xterm", "", "UTF-8", true, true, utf8, named},
      {"dumb", nullptr, "UTF-8", false, false, utf8, named},
      {"", nullptr, "UTF-8", false, false, utf8, named},
      {nullptr, nullptr, "UTF-8", false, false, utf8, named},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term != nullptr ? c.term : "(unset)");
    const TerminalCapabilities got = capabilities_for({c.term, c.colorTerm, c.codeset});
    EXPECT_EQ(got.fullScreen, c.fullScreen);
    EXPECT_EQ(got.xtermModes, c.xtermModes);
    EXPECT_EQ(got.glyphs, c.glyphs);
    EXPECT_EQ(got.colours, c.colours);
  }
}

// GNU screen drops 24-bit colours: inside it (STY set, or a TERM of its family outside tmux)
// the named colours are drawn, whatever COLORTERM the terminal outside handed on. tmux takes
// them, under either TERM.
TEST(TerminalCapabilities, NamedColoursInsideGnuScreen) {
  struct Case {
    const char* term;
    const char* sty;
    const char* tmux;
    ColourMode colours;
  };
  constexpr auto named = ColourMode::named;
  constexpr auto rgb = ColourMode::rgb;
  const Case cases[] = {
      {"screen", "1234.pts-0.host", nullptr, named},
      {"screen.xterm-256color", nullptr, nullptr, named},
      {"screen-256color-bce", nullptr, nullptr, named},
      {"xterm-256color", "1234.pts-0.host", nullptr, named},
      {"screen-256color", nullptr, "/tmp/tmux-1000/default,99,0", rgb},
      {"tmux-256color", nullptr, "/tmp/tmux-1000/default,99,0", rgb},
      {"screen", "1234.pts-0.host", "/tmp/tmux-1000/default,99,0", named},
      {"screen", "", nullptr, named},
      {"xterm-256color", "", nullptr, rgb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + (c.sty != nullptr ? " STY" : "") +
                 (c.tmux != nullptr ? " TMUX" : ""));
    EXPECT_EQ(capabilities_for({c.term, "truecolor", "UTF-8", c.sty, c.tmux}).colours, c.colours);
  }
}

// The map view asks for images only where they can reach the terminal: not through tmux or
// GNU screen, not on the Linux virtual terminal or a dumb terminal, and not when the user turned
// them off.
TEST(TerminalCapabilities, ImagesOutsideMultiplexersUnlessTurnedOff) {
  struct Case {
    const char* what;
    TerminalEnvironment environment;
    bool images;
  };
  const char* const tmux = "/tmp/tmux-1000/default,99,0";
  const Case cases[] = {
      {"xterm", {"xterm-256color", nullptr, "UTF-8"}, true},
      {"kitty", {"xterm-kitty", nullptr, "UTF-8"}, true},
      {"tmux by its entry", {"xterm-256color", nullptr, "UTF-8", nullptr, tmux}, false},
      {"tmux by its TERM", {"tmux-256color", nullptr, "UTF-8"}, false},
      {"GNU screen", {"screen", nullptr, "UTF-8"}, false},
      {"GNU screen by STY", {"xterm", nullptr, "UTF-8", "1234.pts-0.host"}, false},
      {"the Linux virtual terminal", {"linux", nullptr, "UTF-8"}, false},
      {"dumb", {"dumb", nullptr, "UTF-8"}, false},
      {"turned off", {"xterm", nullptr, "UTF-8", nullptr, nullptr, "1"}, false},
      {"turned off by nothing", {"xterm", nullptr, "UTF-8", nullptr, nullptr, ""}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(capabilities_for(c.environment).images, c.images) << c.what;
  }
}

// Erases fill with the background in force on the common terminals; GNU screen only when its
// TERM says it was set up so; unknown terminals get spaces.
TEST(TerminalCapabilities, BackColourEraseByTerm) {
  struct Case {
    const char* term;
    bool backColourErase;
  };
  const Case cases[] = {
      {"xterm-256color", true},
      {"xterm-kitty", true},
      {"vte-256color", true},
      {"alacritty", true},
      {"rxvt-unicode-256color", true},
      {"linux", true},
      {"tmux-256color", true},
      {"screen", false},
      {"screen.xterm-256color", false},
      {"screen-256color-bce", true},
      {"st-256color", false},
      {"vt100", false},
      {"dumb", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term != nullptr ? c.term : "(unset)");
    EXPECT_EQ(capabilities_for({c.term, nullptr, "UTF-8"}).backColourErase, c.backColourErase);
  }
}

// The locale's character set as its name gives it, in the C library's order: LC_ALL, LC_CTYPE,
// LANG, the first that is set and not empty.
TEST(TerminalCapabilities, CharacterSetFromTheLocalesName) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    const char* name;
    const char* codeset;
  };
  const Case cases[] = {
      {nullptr, nullptr, "en_US.UTF-8", "en_US.UTF-8", "UTF-8"},
      {nullptr, "POSIX", "en_US.UTF-8", "POSIX", ""},
      {"C.UTF-8", "C", "C", "C.UTF-8", "UTF-8"},
      {"", "de_DE.utf8", nullptr, "de_DE.utf8", "utf8"},
      {"", "", "", "C", ""},
      {nullptr, nullptr, nullptr, "C", ""},
      {nullptr, nullptr, "fr_FR.ISO-8859-15@euro", "fr_FR.ISO-8859-15@euro", "ISO-8859-15"},
      {nullptr, nullptr, "sr_RS@latin", "sr_RS@latin", ""},
      {"en_US", nullptr, nullptr, "en_US", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view name = ctype_locale_name(c.lcAll, c.lcCtype, c.lang);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(codeset_in_locale_name(name), c.codeset);
  }
}

TEST(AsciiStandIns, EveryByteIsPrintableAsciiAndAsciiStaysItself) {
  for (int code = 0; code < 256; ++code) {
    const char standIn = cp437::ascii_stand_in(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(standIn >= ' ' && standIn <= '~') << code;
    if (code >= 32 && code < 127) {
      EXPECT_EQ(standIn, static_cast<char>(code));
    }
  }
}

// The glyphs the browser's screens use, and letters that keep their base letter. The marks of a
// favourite and of a map played differ.
TEST(AsciiStandIns, LookLikeTheirGlyphs) {
  struct Case {
    int code;
    char standIn;
  };
  const Case cases[] = {{0x00, ' '}, {0xDC, '_'}, {0xDF, '"'}, {0xDB, '#'}, {0xC4, '-'},
                        {0xCD, '='}, {0xB3, '|'}, {0xBA, '|'}, {0xDA, '+'}, {0xCE, '+'},
                        {0xB0, '.'}, {0x80, 'C'}, {0x82, 'e'}, {0x8E, 'A'}, {0x99, 'O'},
                        {0xA4, 'n'}, {0xE1, 'B'}, {0x10, '>'}, {0x11, '<'}, {0x18, '^'},
                        {0x19, 'v'}, {0xFA, '.'}, {0xFF, ' '}, {0x03, '*'}, {0xFB, 'v'}};
  for (const Case& c : cases) {
    EXPECT_EQ(cp437::ascii_stand_in(static_cast<std::uint8_t>(c.code)), c.standIn) << c.code;
  }
}

}  // namespace
}  // namespace mapbrowser

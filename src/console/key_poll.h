// poll_key: the next key as a keyString, without waiting. Everything drawn so far is shown
// first, so the screen is complete whenever the program may wait for the user.
#pragma once

#include "console/keyboard.h"
#include "console/text_screen.h"
#include "console/text_value.h"

namespace mapbrowser {

// An intermediate value: empty, one byte, 0 and a scan code, or the UTF-8 bytes of a character
// without a glyph in code page 437. At the end of redirected input
// the run ends as end_program ends it; after a stop request, as a stop on that signal ends it.
// While the display cannot show the screen, keys are taken and dropped: the value is empty.
TextValue poll_key(TextScreen& screen, Keyboard& keyboard);

// As poll_key, for a prompt that any key answers: whether a key was pressed, one without a
// keyString too (which poll_key passes over as no key).
bool poll_any_key(TextScreen& screen, Keyboard& keyboard);

}  // namespace mapbrowser

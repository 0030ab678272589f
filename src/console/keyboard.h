// What poll_key needs of the keyboard: a look without waiting, a way to sleep until a key may
// be there, and a way to throw away what was typed ahead. A key is the bytes of its keyString:
// one byte for an ordinary key, 0 and the scan code for an extended key, or the UTF-8 bytes of
// a typed character that code page 437 has no glyph for (which only the find line takes).
#pragma once

#include <string>

namespace mapbrowser {

enum class PollStatus {
  key,  // `key` holds the next key
  // A key was pressed that the PC keyboard gives no keyString for (Alt-Space, Ctrl-Up): it
  // answers a prompt for any key and does nothing else.
  key_without_code,
  none,          // no key is waiting
  end_of_input,  // redirected input has no more bytes
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Never waits.
  virtual PollStatus poll(std::string& key) = 0;

  // Sleeps until a key may be waiting; returns at once when one is.
  virtual void wait() = 0;

  // Throws away every key typed so far.
  virtual void discard_pending() = 0;
};

}  // namespace mapbrowser

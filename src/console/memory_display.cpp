/*
 * Records each request in fields where a real display would draw, so a reader can compare the last
 * flush, the hand-over state and the counts afterwards.
 */
#include "console/memory_display.h"

namespace mapbrowser {

DisplayCursor MemoryDisplay::open() {
  shownCursor_ = found_;
  return found_;
}

void MemoryDisplay::flush(const ScreenMemory& memory, const DisplayCursor& cursor) {
  shown_ = memory;
  shownCursor_ = cursor;
  ++flushes_;
}

void MemoryDisplay::release(Borrower) {
  released_ = true;
  // This is the cursor of the latest flush or open, so flush before releasing.
  atRelease_ = {shownCursor_.row, shownCursor_.column};
}

CursorPosition MemoryDisplay::reclaim() {
  released_ = false;
  ++commands_;
  return afterCommand_.value_or(atRelease_);
}

void MemoryDisplay::restore(CursorAtEnd where) {
  restored_ = true;
  cursorAtEnd_ = where;
}

}  // namespace mapbrowser

#include "console/text_store.h"

#include <cassert>

#include "console/failure.h"

namespace mapbrowser {

// Out of room for a value.
void TextStore::refuse_value() {
  raise_error(error::out_of_string_space);
}

void TextStore::give_back_file() {
  assert(openFiles_ > 0);
  inUse_ -= file_buffer_size + file_record_size;
  --openFiles_;
}

// A 21st intermediate result.
void TextStore::refuse_intermediate() {
  raise_error(error::string_formula_too_complex);
}

bool TextStore::take_file() {
  const std::size_t room = file_buffer_size + file_record_size;
  // Files compete with text for the same room, 512 + 48 = 560 bytes each.
  if (inUse_ + room > size_) return false;
  inUse_ += room;
  ++openFiles_;
  return true;
}

}  // namespace mapbrowser

/*
 * Each take tests its limit before it raises a total, so a refused one leaves the accounts as they
 * were, and each give-back must name the same length as its take.
 */
#include "console/text_store.h"

#include <cassert>

#include "console/failure.h"

namespace mapbrowser {

void TextStore::take_value(std::size_t length) {
  const std::size_t room = room_for(length);
  if (inUse_ + room > size_) raise_error(error::out_of_string_space);
  inUse_ += room;
}

void TextStore::give_back_value(std::size_t length) {
  const std::size_t room = room_for(length);
  assert(room <= inUse_);
  inUse_ -= room;
}

void TextStore::count_intermediate() {
  if (intermediates_ >= intermediate_limit) raise_error(error::string_formula_too_complex);
  ++intermediates_;
}

void TextStore::uncount_intermediate() {
  assert(intermediates_ > 0);
  --intermediates_;
}

void TextStore::take_intermediate(std::size_t length) {
  count_intermediate();
  try {
    take_value(length);
  } catch (...) {
    // The count went up before the room was asked for, so a refusal has to lower it again.
    uncount_intermediate();
    throw;
  }
}

bool TextStore::take_file() {
  const std::size_t room = file_buffer_size + file_record_size;
  // Files compete with text for the same room, 512 + 48 = 560 bytes each.
  if (inUse_ + room > size_) return false;
  inUse_ += room;
  ++openFiles_;
  return true;
}

void TextStore::give_back_file() {
  assert(openFiles_ > 0);
  inUse_ -= file_buffer_size + file_record_size;
  --openFiles_;
}

}  // namespace mapbrowser

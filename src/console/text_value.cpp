#include "console/text_value.h"

#include "console/ascii_case.h"
#include "console/console_run.h"
#include "console/failure.h"

namespace mapbrowser {

// Each value's bytes are copied before its room is counted: out of memory for the copy leaves
// the store as it was.
TextValue TextValue::intermediate(std::string_view bytes) {
  std::string copy(bytes);
  text_store().take_intermediate(copy.size());
  TextValue value;
  value.bytes_ = std::move(copy);
  value.intermediate_ = true;
  return value;
}

TextValue::TextValue(const TextValue& other) : bytes_(other.bytes_) {
  text_store().take_value(bytes_.size());
}

TextValue::TextValue(TextValue&& other) noexcept
    : bytes_(std::move(other.bytes_)), intermediate_(other.intermediate_) {
  // A moved-from string may still hold bytes; emptied, it makes the source's destructor give back
  // nothing.
  other.bytes_.clear();
  other.intermediate_ = false;
}

TextValue& TextValue::operator=(const TextValue& other) {
  if (this != &other) assign_text(*this, other.view());
  return *this;
}

TextValue& TextValue::operator=(TextValue&& other) noexcept {
  if (this != &other) {
    release();
    bytes_ = std::move(other.bytes_);
    intermediate_ = other.intermediate_;
    other.bytes_.clear();
    other.intermediate_ = false;
  }
  return *this;
}

TextValue::~TextValue() {
  release();
}

void TextValue::release() noexcept {
  TextStore& store = text_store();
  store.give_back_value(bytes_.size());
  if (intermediate_) store.uncount_intermediate();
  bytes_.clear();
  intermediate_ = false;
}

void assign_text(TextValue& variable, TextValue&& value) {
  // The new value is in place before the old one goes.
  TextValue old = std::move(variable);
  variable.bytes_ = std::move(value.bytes_);
  value.bytes_.clear();
  // The room stays taken and now belongs to the variable; only the intermediate's place is freed.
  // The old text's room goes back when `old` is destroyed.
  if (value.intermediate_) text_store().uncount_intermediate();
  value.intermediate_ = false;
}

void assign_text(TextValue& variable, std::string_view value) {
  std::string copy(value);
  text_store().take_value(copy.size());
  TextValue old = std::move(variable);
  variable.bytes_ = std::move(copy);
}

TextValue char_from_code(int code) {
  if (code < 0 || code > 255) raise_error(error::illegal_function_call);
  const char byte = static_cast<char>(static_cast<unsigned char>(code));
  return TextValue::intermediate(std::string_view(&byte, 1));
}

std::int16_t code_of_first(std::string_view text) {
  if (text.empty()) raise_error(error::illegal_function_call);
  // Through unsigned char, so codes 128 to 255 do not come out negative.
  return static_cast<unsigned char>(text.front());
}

std::int16_t text_length(std::string_view text) {
  return static_cast<std::int16_t>(text.size());
}

TextValue right_part(std::string_view text, int count) {
  if (count < 0) raise_error(error::illegal_function_call);
  const std::size_t n = static_cast<std::size_t>(count);
  // With "ABCDE" and 2, the part starts at 5 - 2 = 3 and gives "DE"; a count of 5 or more gives
  // the whole text.
  return TextValue::intermediate(n >= text.size() ? text : text.substr(text.size() - n));
}

TextValue to_lower(std::string_view text) {
  return TextValue::intermediate(lower_ascii(text));
}

TextValue concat_text(std::string_view first, std::string_view second) {
  if (first.size() + second.size() > text_value_limit) raise_error(error::illegal_function_call);
  std::string joined;
  joined.reserve(first.size() + second.size());
  joined.append(first).append(second);
  return TextValue::intermediate(joined);
}

namespace {

// The room of an intermediate value whose bytes are never needed: taken as
// TextValue::intermediate takes it, given back as its release does.
class IntermediateRoom {
 public:
  IntermediateRoom(TextStore& store, std::size_t length) : store_(store), length_(length) {
    store_.take_intermediate(length_);
  }
  ~IntermediateRoom() {
    store_.give_back_value(length_);
    store_.uncount_intermediate();
  }
  IntermediateRoom(const IntermediateRoom&) = delete;
  IntermediateRoom& operator=(const IntermediateRoom&) = delete;

 private:
  TextStore& store_;
  std::size_t length_;
};

}  // namespace

void append_text(TextValue& variable, std::string_view first, std::string_view second) {
  const std::size_t old = variable.bytes_.size();
  TextStore& store = text_store();
  // The inner join, the outer one beside it and the old text: all three in the store at once.
  if (old + first.size() > text_value_limit) raise_error(error::illegal_function_call);
  // Held until the function returns or raises an error. With 3 old bytes, 2 in first and 1 in
  // second, the room is 6 + 8 + 8 = 22 at the peak and 8 afterwards.
  const IntermediateRoom inner(store, old + first.size());
  const std::size_t joined = old + first.size() + second.size();
  if (joined > text_value_limit) raise_error(error::illegal_function_call);
  // The outer join, an intermediate until it is stored into the variable: its room then stays
  // taken as the variable's, and the old text's is given back.
  store.take_intermediate(joined);
  store.uncount_intermediate();
  variable.bytes_.reserve(joined);
  variable.bytes_.append(first).append(second);
  store.give_back_value(old);
}

bool text_equal(std::string_view first, std::string_view second) {
  return first == second;
}

}  // namespace mapbrowser

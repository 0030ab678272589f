// Text values: counted byte strings of 0 to 32,767 bytes with value semantics, each taking its
// room from the text store while it exists. An operation's result is an intermediate value
// until assign_text stores it into a variable. Constants are plain string views and take no
// room; every operation takes its operands as views.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mapbrowser {

inline constexpr std::size_t text_value_limit = 32767;

class TextValue {
 public:
  TextValue() = default;  // an empty variable
  TextValue(const TextValue& other);
  TextValue(TextValue&& other) noexcept;
  TextValue& operator=(const TextValue& other);
  TextValue& operator=(TextValue&& other) noexcept;
  ~TextValue();

  // A new intermediate result holding these bytes.
  static TextValue intermediate(std::string_view bytes);

  std::string_view view() const { return bytes_; }
  operator std::string_view() const { return bytes_; }  // NOLINT: used wherever text is read
  std::size_t length() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }

 private:
  friend void assign_text(TextValue& variable, TextValue&& value);
  friend void assign_text(TextValue& variable, std::string_view value);
  friend void append_text(TextValue& variable, std::string_view first, std::string_view second);
  void release() noexcept;

  std::string bytes_;
  bool intermediate_ = false;
};

// The eight operations on text values. Errors: 5 "Illegal function call" for codes, counts and
// lengths out of range, 14 "Out of string space", 16 "String formula too complex".
TextValue char_from_code(int code);
std::int16_t code_of_first(std::string_view text);
std::int16_t text_length(std::string_view text);
TextValue right_part(std::string_view text, int count);
TextValue to_lower(std::string_view text);
TextValue concat_text(std::string_view first, std::string_view second);
void assign_text(TextValue& variable, TextValue&& value);       // moves an intermediate in
void assign_text(TextValue& variable, std::string_view value);  // stores a copy
bool text_equal(std::string_view first, std::string_view second);

// variable = variable + first + second, as assign_text(variable, concat_text(concat_text(
// variable, first), second)) gives it: the same room taken from the text store at every step
// and given back in the same order, so the same errors at the same point, but the bytes are
// appended in place instead of the whole text being copied twice.
void append_text(TextValue& variable, std::string_view first, std::string_view second);

}  // namespace mapbrowser

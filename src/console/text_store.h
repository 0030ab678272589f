// The one store that every text value of the run and every open file's buffer take room from.
// It keeps the accounts, not the bytes: a value takes 2 bytes plus its length rounded up to
// even, an empty one nothing; an open file takes its 512-byte buffer and its record. Values that
// operations return before they are stored (intermediate results) are counted too, 20 at most.
#pragma once

#include <cassert>
#include <cstddef>

namespace mapbrowser {

class TextStore {
 public:
  static constexpr std::size_t standard_size = 60090;
  static constexpr std::size_t file_buffer_size = 512;
  static constexpr std::size_t file_record_size = 48;
  static constexpr int intermediate_limit = 20;

  // Room a value of this length takes.
  static constexpr std::size_t room_for(std::size_t length) {
    return length == 0 ? 0 : 2 + length + (length & 1);
  }

  std::size_t size() const { return size_; }
  std::size_t in_use() const { return inUse_; }
  int intermediates() const { return intermediates_; }
  int open_files() const { return openFiles_; }

  // Takes room for a value; error 14 when it does not fit.
  void take_value(std::size_t length) {
    const std::size_t room = room_for(length);
    if (inUse_ + room > size_) refuse_value();
    inUse_ += room;
  }
  void give_back_value(std::size_t length) {
    const std::size_t room = room_for(length);
    assert(room <= inUse_);
    inUse_ -= room;
  }

  // Error 16 for the 21st.
  void count_intermediate() {
    if (intermediates_ >= intermediate_limit) refuse_intermediate();
    ++intermediates_;
  }
  void uncount_intermediate() {
    assert(intermediates_ > 0);
    --intermediates_;
  }
  // Counts an intermediate result and takes its room; neither when either fails.
  void take_intermediate(std::size_t length) {
    count_intermediate();
    try {
      take_value(length);
    } catch (...) {
      uncount_intermediate();
      throw;
    }
  }

  // Takes room for an open file's buffer and record; returns false when there is none.
  bool take_file();
  void give_back_file();

  // The store's size: the standard one, or less when the system has less memory to give.
  void set_size(std::size_t size = standard_size) { size_ = size; }

 private:
  // The errors, out of line: the accounts are kept inline for every text value of the run.
  [[noreturn]] static void refuse_value();
  [[noreturn]] static void refuse_intermediate();

  std::size_t size_ = standard_size;
  std::size_t inUse_ = 0;
  int intermediates_ = 0;
  int openFiles_ = 0;
};

}  // namespace mapbrowser

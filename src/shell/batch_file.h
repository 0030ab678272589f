// Reading a batch file line by line while it runs. The file is opened again by its name for
// every line and read from the byte where the previous line ended: a batch file that is
// changed or removed while it runs is seen at its next line, and the work for one line does
// not grow with the length of the file, so a long batch file runs in linear time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mapbrowser {

class BatchFile {
 public:
  explicit BatchFile(std::string hostPath) : hostPath_(std::move(hostPath)) {}

  enum class Outcome { line, end, missing };

  // Batch lines are short (DOS takes 127 characters): one read of this size holds a line and
  // its line end almost always, and a longer line is read on in further pieces.
  static constexpr std::size_t piece_size = 512;

  // The next line without its line end. A line ends at CR LF, at CR or at LF alone; Ctrl-Z
  // ends the file.
  Outcome next_line(std::string& line);

  // Goes to the line after the label ":label" (its first eight characters compared without
  // regard to case), searching from the start of the file; `end` when no line holds it.
  Outcome go_to_label(std::string_view label);

  const std::string& host_path() const { return hostPath_; }
  // Every byte read from the file so far, for checking that reading stays linear.
  std::uint64_t bytes_read() const { return bytesRead_; }

 private:
  Outcome read_line_at(int fd, std::string& line);

  std::string hostPath_;
  std::uint64_t offset_ = 0;  // where the next line starts
  std::uint64_t bytesRead_ = 0;
};

}  // namespace mapbrowser

// A batch file's lines, read from where the last one ended.
#include "shell/batch_file.h"

#include <algorithm>
#include <utility>

#include "host/common/dos_names.h"
#include "host/common/streams.h"
#include "shell/command_line.h"

namespace mapbrowser {
namespace {

constexpr char end_of_file = '\x1a';
constexpr std::size_t label_length = 8;

}  // namespace

BatchFile::Outcome BatchFile::read_line_at(int fd, std::string& line) {
  std::string text;
  std::size_t end = std::string::npos;
  std::size_t searched = 0;  // the text before this holds no line end
  bool atEnd = false;
  // Reads pieces until the text holds a line end whose kind is known (a CR needs the next
  // byte, which may be the LF of a CR LF) or the file ends. Each piece is searched once, so
  // a line of any length is found in time linear in its length.
  for (;;) {
    end = text.find_first_of(std::string_view("\r\n\x1a", 3), searched);
    if (end != std::string::npos && (text[end] != '\r' || end + 1 < text.size())) break;
    searched = end != std::string::npos ? end : text.size();
    char piece[piece_size];
    const std::size_t got = read_at(fd, piece, sizeof piece, offset_ + text.size());
    if (got == 0) {
      atEnd = true;
      break;
    }
    bytesRead_ += got;
    text.append(piece, got);
  }
  if (end == std::string::npos) end = text.size();
  if (end == 0 && (atEnd || text[0] == end_of_file)) return Outcome::end;
  std::size_t next = end;
  if (next < text.size() && text[next] != end_of_file) {
    next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
  }
  offset_ += next;  // at Ctrl-Z the offset stays on it, so the next read ends the file
  text.resize(end);
  line = std::move(text);  // no copy of a long line
  return Outcome::line;
}

BatchFile::Outcome BatchFile::next_line(std::string& line) {
  const int fd = open_for_reading(hostPath_);
  if (fd < 0) return Outcome::missing;
  const Outcome outcome = read_line_at(fd, line);
  close_stream(fd);
  return outcome;
}

BatchFile::Outcome BatchFile::go_to_label(std::string_view label) {
  const int fd = open_for_reading(hostPath_);
  if (fd < 0) return Outcome::missing;
  offset_ = 0;
  std::string line;
  Outcome outcome = Outcome::end;
  while (read_line_at(fd, line) == Outcome::line) {
    std::string_view candidate = skip_blanks(line);
    if (candidate.empty() || candidate.front() != ':') continue;
    candidate = skip_blanks(candidate.substr(1));
    const std::size_t end = candidate.find_first_of(" \t");
    // As in DOS, the first eight characters of a label are all that count.
    if (equal_ignoring_case(candidate.substr(0, std::min<std::size_t>(end, label_length)),
                            label.substr(0, label_length))) {
      outcome = Outcome::line;
      break;
    }
  }
  close_stream(fd);
  return outcome;
}

}  // namespace mapbrowser

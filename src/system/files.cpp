// The numbered input channels of a run: their records in its text store, the buffered
// reads that end at the file's end or at Ctrl-Z, and the field rules of read_field.
#include "system/files.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "console/error_codes.h"
#include "system/folder_view.h"
#include "system/name_normalisation.h"
#include "system/program_end.h"
#include "system/run.h"

namespace mapbrowser {
namespace {

constexpr int last_channel = ChannelTable::last_channel;
constexpr char end_of_data_mark = '\x1A';  // Ctrl-Z
// Fields are gathered in pieces of this size, each joined on with concat_text.
constexpr std::size_t field_piece = 255;

// A refused read or close: locked stays locked, a disk fault keeps its own number, anything
// else is an access error.
int refusal_error(int reported) {
  constexpr std::array<int, 5> kept{error::permission_denied, error::device_io_error,
                                    error::device_unavailable, error::disk_not_ready,
                                    error::disk_media_error};
  return std::find(kept.begin(), kept.end(), reported) != kept.end()
             ? reported
             : error::path_file_access_error;
}

bool valid_number(int channel) {
  return channel >= 1 && channel <= last_channel;
}

// Closes the file and gives its room back; the close's refusal, or 0.
int discard_channel(Run& run, int channel) {
  std::unique_ptr<Channel> record = std::move(run.channels.channels[channel]);
  run.text_store().give_back_file();
  return record->file->close();
}

Channel& open_channel(Run& run, int channel) {
  ChannelTable& table = run.channels;
  if (!valid_number(channel) || !table.channels[channel]) {
    report_error(run, error::bad_file_name_or_number);
  }
  return *table.channels[channel];
}

// The next byte of the data without taking it; nothing at the end.
std::optional<char> peek(Run& run, int number, Channel& channel) {
  if (channel.position < channel.fill) return channel.buffer[channel.position];
  if (channel.fileDone) {
    channel.dataLeft = false;
    return std::nullopt;
  }
  int error = 0;
  const long got = channel.file->read(channel.buffer.data(), channel.buffer.size(), error);
  if (got < 0) {
    discard_channel(run, number);
    report_error(run, refusal_error(error));
  }
  char* const begin = channel.buffer.data();
  char* const end =
      begin + std::min<std::size_t>(static_cast<std::size_t>(got), channel.buffer.size());
  char* const mark = std::find(begin, end, end_of_data_mark);
  // Ctrl-Z and everything after it are never delivered.
  channel.fileDone = got == 0 || mark != end;
  channel.position = 0;
  channel.fill = static_cast<std::size_t>(mark - begin);
  if (channel.fill == 0) {
    channel.dataLeft = false;
    return std::nullopt;
  }
  return channel.buffer[0];
}

void take(Channel& channel) {
  ++channel.position;
}

// Collects bytes in pieces and joins them onto the field with concat_text.
class FieldGatherer {
 public:
  void add(char byte) {
    piece_ += byte;
    if (piece_.size() == field_piece) join();
  }
  // The same as adding the bytes one by one.
  void add(std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t room = field_piece - piece_.size();
      piece_.append(bytes.substr(0, room));
      bytes.remove_prefix(std::min(room, bytes.size()));
      if (piece_.size() == field_piece) join();
    }
  }
  TextValue finish() {
    // A field of one piece is that piece, as its join onto the empty start would give.
    if (!joined_) return TextValue::intermediate(piece_);
    join();
    return std::move(field_);
  }

 private:
  void join() {
    if (piece_.empty()) return;
    field_ = concat_text(field_, piece_);
    piece_.clear();
    joined_ = true;
  }
  TextValue field_ = TextValue::intermediate({});
  std::string piece_;
  bool joined_ = false;
};

TextValue read_quoted(Run& run, int number, Channel& channel) {
  take(channel);  // the opening quote
  FieldGatherer gatherer;
  for (std::optional<char> byte; (byte = peek(run, number, channel)) && *byte != '"';) {
    take(channel);
    gatherer.add(*byte);
  }
  if (peek(run, number, channel)) take(channel);  // the closing quote
  while (peek(run, number, channel) == ' ') take(channel);
  if (const auto next = peek(run, number, channel); next == ',') {
    take(channel);
  } else if (next == '\r') {
    take(channel);
    if (peek(run, number, channel) == '\n') take(channel);
  }
  return gatherer.finish();
}

// Whether a plain field loses blanks at its ends: tabs, spaces and line feeds before it, spaces
// after it.
bool has_blank_ends(std::string_view bytes) {
  return !bytes.empty() && (bytes.find_first_not_of(" \t\n") != 0 || bytes.back() == ' ');
}

// Whether a byte ends or is left out of a plain field.
bool special_in_plain_field(char byte) {
  return byte == ',' || byte == '\r' || byte == '\n' || byte == '\0';
}

TextValue read_plain(Run& run, int number, Channel& channel) {
  {
    // The usual field, a name on a line of its own: wholly in the buffer, shorter than a
    // piece, ended by a comma or by a line end whose next byte is there too, nothing to trim.
    // It is what the gathering below makes of it.
    const char* const begin = channel.buffer.data() + channel.position;
    const char* const filled = channel.buffer.data() + channel.fill;
    const char* const end = std::find_if(begin, filled, special_in_plain_field);
    const auto length = static_cast<std::size_t>(end - begin);
    const bool ended = end != filled && (*end == ',' || (*end == '\r' && end + 1 != filled));
    const std::string_view bytes(begin, length);
    if (ended && length > 0 && length < field_piece && !has_blank_ends(bytes)) {
      TextValue field = TextValue::intermediate(bytes);
      channel.position += length + 1;
      if (*end == '\r' && end[1] == '\n') ++channel.position;
      return field;
    }
  }
  FieldGatherer gatherer;
  while (const std::optional<char> byte = peek(run, number, channel)) {
    // The ordinary bytes that the buffer holds, taken at once.
    const char* const begin = channel.buffer.data() + channel.position;
    const char* const filled = channel.buffer.data() + channel.fill;
    const char* const ordinary = std::find_if(begin, filled, special_in_plain_field);
    if (ordinary != begin) {
      gatherer.add(std::string_view(begin, static_cast<std::size_t>(ordinary - begin)));
      channel.position += static_cast<std::size_t>(ordinary - begin);
      continue;
    }
    take(channel);
    if (*byte == ',') break;
    if (*byte == '\r') {
      if (peek(run, number, channel) == '\n') take(channel);
      break;
    }
    if (*byte == '\n') {
      // Lines ended by a line feed alone run on into one field.
      if (peek(run, number, channel) == '\r') take(channel);
      continue;
    }
  }
  TextValue field = gatherer.finish();
  const std::string_view bytes = field.view();
  const std::size_t first = bytes.find_first_not_of(" \t\n");
  if (first == std::string_view::npos) return TextValue::intermediate({});
  if (!has_blank_ends(bytes)) return field;
  const std::size_t last = bytes.find_last_not_of(' ');
  return TextValue::intermediate(bytes.substr(first, last + 1 - first));
}

}  // namespace

void open_input(Run& run, std::string_view name, int channel) {
  if (name.empty()) report_error(run, error::bad_file_name_or_number);
  if (run.folder == nullptr) report_error(run, error::device_unavailable);
  FolderView& folder = *run.folder;
  NormalisedName normalised = normalise_file_name(
      name, folder.current_drive(),
      [&folder](char drive, std::string& dir) { return folder.current_directory(drive, dir); });
  if (normalised.error != 0) report_error(run, normalised.error);
  if (!valid_number(channel)) report_error(run, error::bad_file_name_or_number);
  std::unique_ptr<Channel>& slot = run.channels.channels[channel];
  if (slot) report_error(run, error::file_already_open);

  OpenOutcome opened = folder.open_for_reading(normalised.path);
  if (!opened.file) report_error(run, opened.error != 0 ? opened.error : error::file_not_found);
  // The record is made before the store's room is taken: out of memory for it takes none.
  auto record = std::make_unique_for_overwrite<Channel>();
  if (!run.text_store().take_file()) {
    opened.file->close();
    report_error(run, error::out_of_memory);
  }
  record->file = std::move(opened.file);
  record->hostName = std::move(opened.hostName);
  slot = std::move(record);
}

std::int16_t at_end(Run& run, int channel) {
  Channel& record = open_channel(run, channel);
  if (!record.dataLeft) return -1;
  return peek(run, channel, record) ? 0 : -1;
}

TextValue read_field(Run& run, int channel) {
  Channel& record = open_channel(run, channel);
  while (peek(run, channel, record) == ' ') take(record);
  const std::optional<char> first = peek(run, channel, record);
  if (!first) report_error(run, error::input_past_end_of_file);
  return *first == '"' ? read_quoted(run, channel, record) : read_plain(run, channel, record);
}

std::int32_t file_length(Run& run, int channel) {
  Channel& record = open_channel(run, channel);
  const std::int64_t length = record.file->length();
  if (length < 0) report_error(run, error::device_io_error);
  // The length is a 32-bit number: from 2 to 4 GB it wraps as the system's would (and the size
  // in kilobytes overflows later); a length that needs more than 32 bits is an overflow at once.
  if (length > std::int64_t{0xFFFFFFFF}) report_error(run, error::overflow);
  return static_cast<std::int32_t>(length);
}

std::size_t read_bytes_at(Run& run, int channel, std::int64_t offset, std::span<char> bytes) {
  Channel& record = open_channel(run, channel);
  int error = 0;
  const long got = record.file->read_at(offset, bytes.data(), bytes.size(), error);
  return got <= 0 ? 0 : std::min(static_cast<std::size_t>(got), bytes.size());
}

std::string real_file_name(Run& run, int channel) {
  return open_channel(run, channel).hostName;
}

void for_each_listed_name(Run& run, std::string_view extension,
                          const FolderView::ListedName& take) {
  if (run.folder != nullptr) run.folder->for_each_listed_name(extension, take);
}

void for_each_listed_file(Run& run, std::string_view extension,
                          const FolderView::ListedFile& take) {
  if (run.folder != nullptr) run.folder->for_each_listed_file(extension, take);
}

void close_channel(Run& run, int channel) {
  if (!valid_number(channel) || !run.channels.channels[channel]) return;
  const int refused = discard_channel(run, channel);
  if (refused != 0) report_error(run, refusal_error(refused));
}

void close_all_channels(Run& run) {
  // The end of the run: a refused close has nothing left to stop.
  for (int channel = 1; channel <= last_channel; ++channel) {
    if (run.channels.channels[channel]) discard_channel(run, channel);
  }
}

}  // namespace mapbrowser

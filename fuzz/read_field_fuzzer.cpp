// Fuzzes read_field over any file content, as the map list scan reads the list file: open,
// at_end and read_field until the end, close. The file is held in memory and handed over in
// reads of a size the input picks, and the text store may be made small, so that the reads,
// the buffer refills and the store's limits all get their turn.
//
// Checked: the run stops only with error 5 (a field too long for a text value), 14 (the store
// is full) or 62 (a read past the end); the fields are the ones the field rules give, whatever
// the read size; an unquoted field has no leading spaces, tabs or line feeds and no trailing
// spaces; at_end gives only 0 or -1; all room taken from the text store is given back.
//
// Input: byte 0 the store size, byte 1 the read size, byte 2 whether the rest is repeated (so
// that a short input can make a field longer than a text value holds), then the content.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/error_codes.h"
#include "console/failure.h"
#include "console/text_store.h"
#include "console/text_value.h"
#include "system/files.h"
#include "system/folder_view.h"
#include "system/program_end.h"
#include "system/run.h"

namespace mapbrowser {
namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "read_field property broken: %s\n", what);
  std::abort();
}

class MemoryFile : public OpenFile {
 public:
  MemoryFile(std::string_view contents, std::size_t perRead)
      : contents_(contents), perRead_(perRead) {}
  long read(char* buffer, std::size_t size, int&) override {
    const std::size_t n = std::min({size, perRead_, contents_.size() - position_});
    std::copy_n(contents_.data() + position_, n, buffer);
    position_ += n;
    return static_cast<long>(n);
  }
  long read_at(std::int64_t, char*, std::size_t, int& error) override {
    error = 57;  // the field reader never reads at a place
    return -1;
  }
  std::int64_t length() override { return static_cast<std::int64_t>(contents_.size()); }
  int close() override { return 0; }

 private:
  std::string_view contents_;
  std::size_t perRead_;
  std::size_t position_ = 0;
};

// Drive C, its root the current directory, one file in it.
class OneFileFolder : public FolderView {
 public:
  OneFileFolder(std::string_view contents, std::size_t perRead)
      : contents_(contents), perRead_(perRead) {}
  OpenOutcome open_for_reading(std::string_view path) override {
    if (path != "C:\\DIRLIST.QZV") return {nullptr, error::file_not_found, {}};
    return {std::make_unique<MemoryFile>(contents_, perRead_), 0, "dirlist.qzv"};
  }
  bool current_directory(char drive, std::string& directory) override {
    directory = "\\";
    return drive == 'C';
  }
  char current_drive() override { return 'C'; }

 private:
  std::string_view contents_;
  std::size_t perRead_;
};

// The field rules written out plainly over the whole data, with no buffers or pieces.
struct ModelField {
  std::string text;
  bool quoted = false;
  std::size_t gathered = 0;  // bytes collected before the trim, for the length limit
};

class FieldModel {
 public:
  explicit FieldModel(std::string_view contents)
      : data_(contents.substr(0, contents.find('\x1A'))) {}

  bool at_end() const { return at_ >= data_.size(); }

  // Nothing: the read is past the end (62).
  std::optional<ModelField> next() {
    while (more() && data_[at_] == ' ') ++at_;
    if (!more()) return std::nullopt;
    ModelField field;
    if (data_[at_] == '"') {
      field.quoted = true;
      ++at_;
      while (more() && data_[at_] != '"') field.text += data_[at_++];
      if (more()) ++at_;
      while (more() && data_[at_] == ' ') ++at_;
      if (more() && data_[at_] == ',') {
        ++at_;
      } else if (more() && data_[at_] == '\r') {
        ++at_;
        if (more() && data_[at_] == '\n') ++at_;
      }
      field.gathered = field.text.size();
      return field;
    }
    std::string raw;
    while (more()) {
      const char c = data_[at_++];
      if (c == ',') break;
      if (c == '\r') {
        if (more() && data_[at_] == '\n') ++at_;
        break;
      }
      if (c == '\n') {
        if (more() && data_[at_] == '\r') ++at_;
        continue;
      }
      if (c != '\0') raw += c;
    }
    field.gathered = raw.size();
    const std::size_t first = raw.find_first_not_of(" \t\n");
    if (first != std::string::npos) {
      field.text = raw.substr(first, raw.find_last_not_of(' ') + 1 - first);
    }
    return field;
  }

 private:
  bool more() const { return at_ < data_.size(); }
  std::string_view data_;
  std::size_t at_ = 0;
};

void check_unquoted(std::string_view field) {
  if (field.find_first_of("\r") != std::string_view::npos) fail("carriage return in a field");
  if (field.find('\0') != std::string_view::npos) fail("zero byte in a field");
  if (!field.empty()) {
    const char first = field.front();
    if (first == ' ' || first == '\t' || first == '\n') fail("leading blank kept");
    if (field.back() == ' ') fail("trailing space kept");
  }
}

// A run whose console failures throw ErrorRaised, as outside any run; the report of
// report_error (which throws ProgramStop) goes nowhere.
struct FuzzedRun : Run {
  void on_error(int, std::source_location) override {}
};

void read_all(std::string_view contents, std::size_t perRead, std::size_t storeSize) {
  const bool standardStore = storeSize == TextStore::standard_size;
  OneFileFolder folder(contents, perRead);
  FuzzedRun run;
  run.folder = &folder;
  run.text_store().set_size(storeSize);
  FieldModel model(contents);
  int stoppedWith = 0;
  std::size_t longest = 0;  // the longest field the model gathered
  try {
    open_input(run, "dirlist.qzv", 1);
    if (file_length(run, 1) != static_cast<std::int32_t>(contents.size())) fail("file length");
    for (;;) {
      const std::int16_t end = at_end(run, 1);
      if (end != 0 && end != -1) fail("at_end neither 0 nor -1");
      if ((end == -1) != model.at_end()) fail("at_end disagrees with the data");
      if (end == -1) break;
      const std::optional<ModelField> expected = model.next();
      if (expected) longest = std::max(longest, expected->gathered);
      TextValue field;
      assign_text(field, read_field(run, 1));
      if (!expected) fail("a field read past the end");
      if (field.view() != expected->text) fail("field differs from the field rules");
      if (!expected->quoted) check_unquoted(field.view());
    }
    // Once the end has been met it stays: at_end again, and a read past it.
    if (at_end(run, 1) != -1) fail("end of data not kept");
    try {
      read_field(run, 1);
      fail("a read after the end gave a field");
    } catch (const ProgramStop& stop) {
      if (stop.exitStatus != error::input_past_end_of_file) fail("read after the end: not 62");
    }
    stoppedWith = -1;  // the channel was closed by the stop above
  } catch (const ErrorRaised& raised) {
    stoppedWith = raised.code;
  } catch (const ProgramStop& stop) {
    stoppedWith = stop.exitStatus;
  }
  switch (stoppedWith) {
    case -1:
      break;
    case error::out_of_string_space:
      // A field and its copy while it is joined or trimmed take about twice its length: in the
      // standard store only a field of many thousand bytes can run out of room.
      if (standardStore && longest < 20000) fail("error 14 for a short field");
      break;
    case error::illegal_function_call:
      // Only a field longer than a text value can hold.
      if (longest <= text_value_limit) fail("error 5 for a field that fits");
      break;
    case error::input_past_end_of_file:
      if (model.next()) fail("error 62 with data left");
      break;
    default:
      std::fprintf(stderr, "stopped with error %d\n", stoppedWith);
      fail("an error the field reader does not document");
  }
  close_channel(run, 1);
  TextStore& store = run.text_store();
  if (store.in_use() != 0) fail("text store room not given back");
  if (store.open_files() != 0) fail("open file room not given back");
  if (store.intermediates() != 0) fail("intermediate results left counted");
}

}  // namespace
}  // namespace mapbrowser

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  using mapbrowser::TextStore;
  if (size < 3) return 0;
  // Mostly the standard store; otherwise one from a single open file to a few kilobytes.
  const std::size_t storeSize =
      bytes[0] < 192
          ? TextStore::standard_size
          : TextStore::file_buffer_size + TextStore::file_record_size + (bytes[0] - 192u) * 64u;
  const std::size_t perRead = 1 + bytes[1] % 512u;
  // 255: the rest repeated past the length of a text value, for the store's and the value's
  // limits; rare, as such a run is slow.
  const std::string_view body(reinterpret_cast<const char*>(bytes) + 3, size - 3);
  std::string contents(body);
  if (bytes[2] == 255 && !body.empty()) {
    while (contents.size() <= mapbrowser::text_value_limit) contents += body;
  }

  mapbrowser::read_all(contents, perRead, storeSize);
  return 0;
}

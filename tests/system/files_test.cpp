// The input channels over a folder held in memory: field rules, the end of the data, the
// channel numbers and their errors, the room that open channels take from the text store.
#include "system/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "console/failure.h"
#include "console/text_store.h"
#include "support/program_stop.h"
#include "system/channel_table.h"
#include "system/folder_view.h"
#include "system/program_end.h"
#include "system/run.h"

namespace mapbrowser {
namespace {

using testing::stop_status;

using namespace std::string_literals;

// Tests the calls that open, read, measure and close input channels. A test puts a FileState into
// the folder with add_file, opens it by a name that has to be normalised first, and reads through
// a MemoryFile that refers back to that same state. So a test can set an error or a length after
// the open, and can still count the closes afterwards. Failures are expected as the number that
// stop_status gives for a stopped run. The fixture's destructor then checks that the text store
// got all its room back.
struct FileState {
  std::string contents;
  std::size_t deliveredPerRead = 512;  // a host may hand over less than asked for
  int readError = 0;                   // set: every read is refused with it
  int closeError = 0;
  std::int64_t length = -1;  // set: the length reported instead of the contents' size
  std::vector<std::size_t> readsAsked;
  int closes = 0;
  std::string hostName;  // the name behind the normalised one
};

// Each open file has its own position while the state is shared: two channels on one file read
// independently but add to the same counts.
class MemoryFile : public OpenFile {
 public:
  explicit MemoryFile(FileState& state) : state_(state) {}
  long read(char* buffer, std::size_t size, int& error) override {
    // Noted before the error check, so refused reads count as well.
    state_.readsAsked.push_back(size);
    if (state_.readError != 0) {
      error = state_.readError;
      return -1;
    }
    // The smallest of the three wins. With 3 bytes left, 512 asked for and deliveredPerRead 1, one
    // byte is handed over; at the end of the contents n is 0, which is no error.
    const std::size_t n =
        std::min({size, state_.deliveredPerRead, state_.contents.size() - position_});
    std::copy_n(state_.contents.data() + position_, n, buffer);
    position_ += n;
    return static_cast<long>(n);
  }
  // Neither uses nor moves position_, and is not cut to deliveredPerRead.
  long read_at(std::int64_t offset, char* buffer, std::size_t size, int& error) override {
    state_.readsAsked.push_back(size);
    if (state_.readError != 0) {
      error = state_.readError;
      return -1;
    }
    // Cut to the contents' size, or the unsigned subtraction below would wrap: offset 40 in 7
    // bytes becomes 7, which leaves 0 bytes to copy.
    const auto from = std::min(static_cast<std::size_t>(offset), state_.contents.size());
    const std::size_t n = std::min(size, state_.contents.size() - from);
    std::copy_n(state_.contents.data() + from, n, buffer);
    return static_cast<long>(n);
  }
  std::int64_t length() override {
    return state_.length >= 0 ? state_.length : static_cast<std::int64_t>(state_.contents.size());
  }
  int close() override {
    ++state_.closes;
    return state_.closeError;
  }

 private:
  FileState& state_;
  std::size_t position_ = 0;
};

// Drive C at its root; files by normalised path, refusals by path.
class MemoryFolder : public FolderView {
 public:
  OpenOutcome open_for_reading(std::string_view path) override {
    // Noted before any answer, so refused and missing paths are in the list too.
    asked.emplace_back(path);
    if (const auto refusal = refusals.find(std::string(path)); refusal != refusals.end()) {
      return {nullptr, refusal->second, {}};
    }
    const auto file = files.find(std::string(path));
    if (file == files.end()) return {nullptr, 53, {}};
    // The open file keeps a reference into the map; std::map does not move its entries when others
    // are added.
    return {std::make_unique<MemoryFile>(file->second), 0, file->second.hostName};
  }
  bool current_directory(char drive, std::string& directory) override {
    // The root is filled in for any drive, but the result is true for C alone; that is how "d:x"
    // comes to error 68 in OpenErrors.
    directory = "\\";
    return drive == 'C';
  }
  char current_drive() override { return 'C'; }

  std::map<std::string, FileState> files;
  std::map<std::string, int> refusals;
  std::vector<std::string> asked;
};

class FilesTest : public ::testing::Test {
 protected:
  FilesTest() {
    // The run only points at the folder. It is declared after it, so it is destroyed first.
    run.folder = &folder;
    run.standardOutput = [this](std::string_view bytes) { report += bytes; };
  }
  ~FilesTest() override {
    // Gives back what a test left open, so that the checks below find only room that was really
    // lost.
    close_all_channels(run);
    EXPECT_EQ(store().in_use(), 0u) << "room was not given back";
    EXPECT_EQ(store().open_files(), 0);
  }

  TextStore& store() { return run.text_store(); }

  // The name must be in its normalised form, upper case and without a drive. Adding a name again
  // resets its counts and errors in place, so references from earlier calls now show the new
  // state.
  FileState& add_file(const std::string& name, std::string contents) {
    FileState& state = folder.files["C:\\" + name];
    state = FileState{};
    state.contents = std::move(contents);
    return state;
  }

  // Every field up to the end of the data, as the map list scan reads them.
  std::vector<std::string> all_fields(int channel) {
    std::vector<std::string> fields;
    // at_end gives 0 while there is more to read and -1 at the end.
    while (at_end(run, channel) == 0) {
      TextValue field;
      assign_text(field, read_field(run, channel));
      fields.emplace_back(field.view());
    }
    return fields;
  }

  MemoryFolder folder;
  std::string report;
  mapbrowser::Run run;
};

using Fields = std::vector<std::string>;

TEST_F(FilesTest, FieldRules) {
  struct Case {
    std::string contents;
    Fields fields;
  };
  // A CR ends a field, but a lone LF, an LF with the CR after it, and a NUL are dropped. Blanks
  // and tabs before a field go; after it only spaces do, so the tab in "X \t" stays. Quotes keep
  // commas, line ends and blanks, and a blank after the closing quote separates like a comma. The
  // s suffix keeps the NUL in the string, which would otherwise end at "A".
  const std::vector<Case> cases{
      {"A,B\r\n", {"A", "B"}},
      {"  E1L1.MAP  \r\n", {"E1L1.MAP"}},
      {"A\r\n\r\nB\r\n", {"A", "", "B"}},
      {"A\r\nB", {"A", "B"}},
      {"A\rB\r", {"A", "B"}},
      {"ONE\nTWO\nTHREE\n", {"ONETWOTHREE"}},
      {"A\n\rB\r\n", {"AB"}},
      {"A\0B\r\n"s, {"AB"}},
      {"\t \tX \t \r\n", {"X \t"}},
      {"\"a, b\r\nc\"  ,d\r\n", {"a, b\r\nc", "d"}},
      {"\"  q  \"\r\nz", {"  q  ", "z"}},
      {"\"x\" y\r\n", {"x", "y"}},
      {"\"open", {"open"}},
      {"A\x1A"
       "B\r\n",
       {"A"}},
      {"A\r\n\x1A\r\n", {"A"}},
  };
  // One byte a read puts a buffer boundary between the two bytes of each CR LF and inside each
  // quoted field; the fields must come out the same.
  for (const std::size_t perRead : {std::size_t{512}, std::size_t{1}}) {
    for (const Case& c : cases) {
      add_file("LIST.TXT", c.contents).deliveredPerRead = perRead;
      open_input(run, "list.txt", 1);
      EXPECT_EQ(all_fields(1), c.fields) << '"' << c.contents << "\" by " << perRead;
      EXPECT_EQ(at_end(run, 1), -1);
      close_channel(run, 1);
    }
  }
}

TEST_F(FilesTest, EndOfTheData) {
  struct Case {
    std::string contents;
    std::int16_t atEnd;
  };
  // Blanks alone are not the end of the data, so at_end says 0, yet no field follows them and the
  // read stops with 62 all the same.
  for (const Case& c : {Case{"", -1},
                        Case{"\x1A"
                             "ABC\r\n",
                             -1},
                        Case{"   ", 0}}) {
    add_file("F", c.contents);
    open_input(run, "f", 1);
    EXPECT_EQ(at_end(run, 1), c.atEnd) << '"' << c.contents << '"';
    // The stop also leaves channel 1 closed, so the next case can open it again.
    EXPECT_EQ(stop_status([this] { read_field(run, 1); }), 62) << '"' << c.contents << '"';
  }
  EXPECT_NE(report.find("Input past end of file"), std::string::npos);
}

TEST_F(FilesTest, ReadsInLargeBuffersAcrossTheirBoundary) {
  // Room for a field of nearly a whole read and its growing copy.
  store().set_size(200000);
  // With the CR LF the first field fills all but 6 bytes of a read, so the second has 6 bytes in
  // the first buffer and 294 in the next.
  const std::string first(Channel::read_size - 8, 'a');
  const std::string second(300, 'b');
  FileState& file = add_file("BIG", first + "\r\n" + second + "\x1A" + std::string(600, 'c'));
  // The default of 512 would break the data into many reads and spoil the count below.
  file.deliveredPerRead = Channel::read_size;
  open_input(run, "big", 1);
  EXPECT_EQ(all_fields(1), (Fields{first, second}));
  // The Ctrl-Z in the second buffer ends the data: no third read.
  EXPECT_EQ(file.readsAsked, (std::vector<std::size_t>{Channel::read_size, Channel::read_size}));
}

TEST_F(FilesTest, FieldLengthIsBoundByTheTextValueLimit) {
  // Room for the field and its growing copy, so that the limit and not the store decides.
  store().set_size(200000);
  // One field exactly at the limit and one a single byte over it, which stops with error 5.
  add_file("LONG", std::string(32767, 'x') + "\r\n" + std::string(32768, 'y'));
  open_input(run, "long", 1);
  EXPECT_EQ(read_field(run, 1).length(), 32767u);
  EXPECT_EQ(stop_status([this] { read_field(run, 1); }), 5);
}

TEST_F(FilesTest, OpenErrors) {
  add_file("E1L1.MAP", "");
  // The folder's own error numbers must come through open_input unchanged.
  folder.refusals = {{"C:\\LOCKED", 70}, {"C:\\DIR", 75}, {"C:\\NO\\X", 76}};
  struct Case {
    std::string name;
    int channel;
    int error;
  };
  // Channels run from 1 to 255, so 0 and 256 are refused. A second dot, a wildcard or a forbidden
  // character gives 64 without a file being looked for.
  const Case cases[] =
      {
          {"", 1, 52},        {"X", 0, 52},     {"X", 256, 52},    {"E1L1.MAP", 2, 55},
          {"MISSING", 1, 53}, {"no\\x", 1, 76}, {"locked", 1, 70}, {"dir", 1, 75},
          {"a*.map", 1, 64},  {"a+b", 1, 64},   {"a.b.c", 1, 64},  {"d:x", 1, 68},
          {"bad?", 0, 64},  // the name is looked at before the channel number
      };
  for (const Case& c : cases) {
    // Every error stop closes all channels.
    if (c.error == 55) open_input(run, "e1l1.map", 2);
    EXPECT_EQ(stop_status([&] { open_input(run, c.name, c.channel); }), c.error) << c.name;
  }
}

TEST_F(FilesTest, TheNameReadBackFromTheScreenOpensTheMap) {
  add_file("E1L1.MAP", std::string(1536, 'm'));
  // The blanks that pad the name on the screen must be gone before the folder is asked, and it is
  // asked once.
  open_input(run, "E1L1.MAP    ", 2);
  EXPECT_EQ(folder.asked, std::vector<std::string>{"C:\\E1L1.MAP"});
  EXPECT_EQ(file_length(run, 2), 1536);
}

TEST_F(FilesTest, ChannelsNotOpen) {
  // 0 and 256 are out of range, 3 and 255 are valid but unopened; all give the same error.
  for (const int channel : {0, 3, 255, 256}) {
    close_channel(run, channel);  // nothing happens
    EXPECT_EQ(stop_status([&] { at_end(run, channel); }), 52) << channel;
    EXPECT_EQ(stop_status([&] { read_field(run, channel); }), 52) << channel;
    EXPECT_EQ(stop_status([&] { file_length(run, channel); }), 52) << channel;
  }
  EXPECT_NE(report.find("Bad file name or number"), std::string::npos);
}

TEST_F(FilesTest, OpenChannelsTakeRoomFromTheTextStore) {
  FileState& file = add_file("A", "x\r\n");
  const std::size_t room = TextStore::file_buffer_size + TextStore::file_record_size;
  open_input(run, "a", 1);
  // The same file on a second channel takes a buffer and a record of its own.
  open_input(run, "a", 255);
  EXPECT_EQ(store().in_use(), 2 * room);
  EXPECT_EQ(store().open_files(), 2);
  close_channel(run, 1);
  EXPECT_EQ(store().in_use(), room);
  EXPECT_EQ(at_end(run, 255), 0);
  close_channel(run, 255);
  EXPECT_EQ(store().in_use(), 0u);
  // Both channels closed a file of their own, and both count in the shared state.
  EXPECT_EQ(file.closes, 2);
  // A closed channel may be opened again, and reads from the start.
  open_input(run, "a", 1);
  EXPECT_EQ(read_field(run, 1).view(), "x");
}

TEST_F(FilesTest, NoRoomForTheChannelIsOutOfMemory) {
  FileState& file = add_file("A", "x");
  // Room for the buffer but not for the record, so the open fails after the folder has handed over
  // the file, which must still be closed once.
  store().set_size(TextStore::file_buffer_size);
  EXPECT_EQ(stop_status([this] { open_input(run, "a", 1); }), 7);
  EXPECT_EQ(file.closes, 1);
}

TEST_F(FilesTest, LengthIsSigned32BitAndLeavesTheReadPosition) {
  FileState& file = add_file("A", "one,two");
  open_input(run, "a", 1);
  EXPECT_EQ(read_field(run, 1).view(), "one");
  EXPECT_EQ(file_length(run, 1), 7);
  EXPECT_EQ(read_field(run, 1).view(), "two");
  // 2147483649 does not fit a signed 32-bit number and comes back less 2^32, as -2147483647.
  file.length = (std::int64_t{1} << 31) + 1;
  EXPECT_EQ(file_length(run, 1), -2147483647);
}

TEST_F(FilesTest, LengthBeyond32BitsIsAnOverflow) {
  FileState& file = add_file("A", "x");
  open_input(run, "a", 1);
  // The largest length that is still given, as -1; from 2^32 on it is an overflow.
  file.length = std::int64_t{0xFFFFFFFF};
  EXPECT_EQ(file_length(run, 1), -1);
  close_channel(run, 1);
  // The low 32 bits of these are 0, 2048 and 0, so a length merely cut to 32 bits would look like
  // a valid one.
  for (const std::int64_t length :
       {std::int64_t{1} << 32, (std::int64_t{1} << 32) + 2048, std::int64_t{40} << 30}) {
    open_input(run, "a", 1);  // the stop closed it
    file.length = length;
    EXPECT_EQ(stop_status([this] { file_length(run, 1); }), 6) << length;
  }
}

// Bytes read from a place, for what is only shown: the fields go on where they were, one read
// each, and a refusal gives nothing instead of stopping the run.
TEST_F(FilesTest, ReadsAtAPlaceBesideTheFields) {
  FileState& file = add_file("CAST~GFD.MAP", "one,two");
  file.hostName = "castle_of_doom_final.map";
  open_input(run, "cast~gfd.map", 1);
  EXPECT_EQ(read_field(run, 1).view(), "one");
  const std::size_t readsBefore = file.readsAsked.size();
  char bytes[5] = {};
  // The 5 bytes from offset 2 of "one,two". From offset 5 only "wo" is left, and offset 40 gives 0
  // bytes.
  EXPECT_EQ(read_bytes_at(run, 1, 2, bytes), 5u);
  EXPECT_EQ(std::string(bytes, 5), "e,two");
  EXPECT_EQ(read_bytes_at(run, 1, 5, bytes), 2u);
  EXPECT_EQ(read_bytes_at(run, 1, 40, bytes), 0u);
  // Each call asks the file once, even the one beyond the end.
  EXPECT_EQ(file.readsAsked.size(), readsBefore + 3);
  EXPECT_EQ(read_field(run, 1).view(), "two");
  EXPECT_EQ(real_file_name(run, 1), "castle_of_doom_final.map");
  file.readError = 57;
  // went_on says that the run was not stopped; the inner check sees the 0 bytes.
  EXPECT_EQ(stop_status([this, &bytes] { EXPECT_EQ(read_bytes_at(run, 1, 0, bytes), 0u); }),
            testing::went_on);
  close_channel(run, 1);
  EXPECT_EQ(stop_status([this, &bytes] { read_bytes_at(run, 1, 0, bytes); }), 52);
}

TEST_F(FilesTest, RefusedReadsAndCloses) {
  struct Case {
    int readError;
    int closeError;
    int error;
  };
  // 57 and 70 are kept, while 99 and 6 become 75.
  for (const Case& c :
       {Case{70, 0, 70}, Case{99, 0, 75}, Case{57, 0, 57}, Case{0, 70, 70}, Case{0, 6, 75}}) {
    FileState& file = add_file("A", "x");
    file.readError = c.readError;
    file.closeError = c.closeError;
    // Outside stop_status, so the open must succeed although reads are refused: the error may show
    // only at the first read.
    open_input(run, "a", 1);
    // With a read error at_end stops and close_channel is not reached; the stop itself closes the
    // file. A close that fails is not tried again, so one close is counted either way.
    const int error = stop_status([this] {
      at_end(run, 1);
      close_channel(run, 1);
    });
    EXPECT_EQ(error, c.error) << c.readError << " " << c.closeError;
    EXPECT_EQ(file.closes, 1);
  }
}

}  // namespace
}  // namespace mapbrowser

// The interpreter's commands on names as DOS takes them: each part of a long name cut to 8 and 3
// in every command and redirection, the devices that are in every directory, and DEL of a
// directory however it is named. Each case runs its lines in one session over a fresh folder
// and compares what the user sees (the output and the messages as they meet on the screen) and
// the folder afterwards; the same on every system.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/common/dos_folder_view.h"
#include "host/common/streams.h"
#include "shell/shell.h"
#include "support/temp_folder.h"

namespace mapbrowser {
namespace {

namespace fs = std::filesystem;
using testing::entries_under;
using testing::TempFolder;
using testing::write_file;

struct Case {
  const char* what;
  std::vector<std::string> files;  // relative to the folder; one ending in "/" is a directory
  std::vector<std::string> lines;  // run one after another in one session
  std::string input;               // what the session reads, the answers to DEL
  std::string screen;
  std::vector<std::string> folder;  // afterwards, sorted; directories end in "/"
};

constexpr const char* delete_question =
    "All files in directory will be deleted!\r\nAre you sure (Y/N)?\r\n";
constexpr const char* not_renamed = "Duplicate file name or file not found\r\n";

std::string times(int count, std::string_view text) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

const Case cases[] = {
    // Each part of a name is cut on its own: the name to 8, the extension to 3.
    {"a redirection makes the cut name",
     {},
     {"echo x>abcdefghij.txt", "echo y>>abcdefghijklm.txtx", "dir /b"},
     "",
     "ABCDEFGH.TXT\r\n",
     {"abcdefgh.txt"}},
    {"REN to a long name",
     {"a.map", "b.map"},
     {"ren a.map verylongname", "ren b.map abcdefghij.mapx"},
     "",
     "",
     {"abcdefgh.map", "verylong"}},
    {"CD, IF EXIST, DEL and CALL find the cut name",
     {"subfolde/", "subfolde/abcdefgh.txt", "subfolde/verylong.bat", "subfolde/other.txt"},
     {"cd subfolder1", "cd", "if exist abcdefghzz.txt echo there", "del abcdefghqq.txt",
      "call verylongname.bat", "verylongname"},
     "",
     "C:\\SUBFOLDE\r\nthere\r\nin verylong\r\nin verylong\r\n",
     {"subfolde/", "subfolde/other.txt", "subfolde/verylong.bat"}},

    // A device is in every directory: its name is taken, whatever the extension.
    {"REN onto a device renames nothing",
     {"a.map", "b.map", "c.map"},
     {"ren a.map nul", "ren b.map con.txt", "ren c.map prn", "ren *.map com1.*"},
     "",
     times(6, not_renamed),
     {"a.map", "b.map", "c.map"}},
    {"the ports take output as NUL does and are in every directory",
     {"sub/"},
     {"echo x>prn", "echo x>aux.txt", "echo x>>com1", "echo x>com4.map", "echo x>lpt1",
      "echo x>sub\\lpt3.doc", "echo x>com2", "echo x>lpt2", "echo x>com3",
      "if exist prn echo prn is here", "if exist sub\\aux.map echo aux in sub",
      "if exist nosuch\\lpt1 echo never", "echo x>prn1"},
     "",
     "prn is here\r\naux in sub\r\n",
     {"prn1", "sub/"}},
    {"a port read gives nothing", {"a.map"}, {"del *.* < aux"}, "y\n", delete_question, {"a.map"}},

    // ".", ".." and "\" name a directory, which DEL takes for its files after asking.
    {"DEL . deletes the current directory's files",
     {"top.map", "sub/", "sub/a.map", "sub/b", "sub/deeper/"},
     {"cd sub", "del ."},
     "y\n",
     delete_question,
     {"sub/", "sub/deeper/", "top.map"}},
    {"DEL .. and DEL \\ delete the files above",
     {"top.map", "sub/", "sub/a.map", "sub/deeper/", "sub/deeper/d.map"},
     {"cd sub\\deeper", "del ..", "del \\"},
     "y\ny\n",
     times(2, delete_question),
     {"sub/", "sub/deeper/", "sub/deeper/d.map"}},
    {"DIR lists the directory that ., .. and \\ name",
     {"top.map", "sub/", "sub/a.map"},
     {"cd sub", "dir /b .", "dir /b ..", "dir /b \\"},
     "",
     "A.MAP\r\nSUB\r\nTOP.MAP\r\nSUB\r\nTOP.MAP\r\n",
     {"sub/", "sub/a.map", "top.map"}},
    {"DEL . answered no keeps the files",
     {"top.map"},
     {"del ."},
     "n\n",
     delete_question,
     {"top.map"}},

    // An empty directory is asked for as a full one; then there is nothing to delete.
    {"DEL of an empty directory asks, then finds nothing",
     {"empty/", "dirs/", "dirs/inner/"},
     {"del empty", "del dirs\\*.*", "del empty"},
     "y\ny\nn\n",
     std::string(delete_question) + "File not found\r\n" + delete_question + "File not found\r\n" +
         delete_question,
     {"dirs/", "dirs/inner/", "empty/"}},
    {"DEL in a missing directory asks nothing",
     {},
     {"del nosuch\\*.*"},
     "y\n",
     "File not found\r\n",
     {}},
};

// A temporary file without a name holding `text`, read from its start.
int stream_of(const std::string& text) {
  const int stream = open_unnamed_temporary(temporary_directory());
  write_whole(stream, text);
  rewind_stream(stream);
  return stream;
}

std::string whole_stream(int stream) {
  std::string text;
  char piece[512];
  while (const std::size_t got = read_at(stream, piece, sizeof piece, text.size()))
    text.append(piece, got);
  return text;
}

TEST(NamesAndDevices, CommandsTakeThemAsDosDoes) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder folder("names-and-devices");
    for (const std::string& file : c.files) {
      if (file.ends_with("/")) {
        fs::create_directories(folder / file);
      } else {
        write_file(folder / file, "@echo in verylong\r\n");
      }
    }
    const int input = stream_of(c.input);
    const int screen = stream_of("");
    ASSERT_GE(input, 0);
    ASSERT_GE(screen, 0);
    {
      const auto view = open_folder_view(folder.string());
      Shell shell(*view, ShellStreams{input, screen, screen});
      for (const std::string& line : c.lines) shell.run_line(line);
    }
    EXPECT_EQ(whole_stream(screen), c.screen);
    close_stream(input);
    close_stream(screen);
    EXPECT_EQ(entries_under(folder.path()), c.folder);
  }
}

}  // namespace
}  // namespace mapbrowser

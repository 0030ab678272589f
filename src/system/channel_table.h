// The numbered input channels of a run, 1 to 255: each an open file with its read buffer and
// where its data ends. Only the file services (files.cpp) look inside; the run owns the table.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "console/text_store.h"
#include "system/folder_view.h"

namespace mapbrowser {

struct Channel {
  std::unique_ptr<OpenFile> file;
  std::string hostName;  // the name the folder holds the file under
  // The text store counts the 512 bytes of a channel's buffer; the reads themselves take more
  // at a time, which gives the same bytes in fewer calls.
  static constexpr std::size_t read_size = 32768;
  // Filled by each read before any of it is taken: left unset when the channel is made
  // (make_unique_for_overwrite), which would otherwise write and fault in 32 KB at every open.
  std::array<char, read_size> buffer;
  std::size_t fill = 0;
  std::size_t position = 0;
  // No more reads from the file: it ended, or the last buffer held the Ctrl-Z.
  bool fileDone = false;
  // Set at open, cleared for good when the end of the data (end of file or Ctrl-Z) is met.
  bool dataLeft = true;
};

struct ChannelTable {
  static constexpr int last_channel = 255;
  std::array<std::unique_ptr<Channel>, last_channel + 1> channels;
};

}  // namespace mapbrowser

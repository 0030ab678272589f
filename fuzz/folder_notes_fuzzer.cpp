// Fuzzes the notes file's reader and writer with the input as a notes file's bytes.
//
// Reading never fails otherwise than by refusing the text as damaged; what it reads, written
// again, reads back as the same folder and notes (when the notes fit the bounds written out,
// which a name's escapes may pass), and that text is written again byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "printable.h"
#include "system/folder_notes_format.h"

namespace mapbrowser {
namespace {

[[noreturn]] void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "notes file property broken: %s\n  text: \"%s\"\n", what,
               printable(text).c_str());
  std::abort();
}

void check(std::string_view text) {
  const std::optional<NotesFile> file = parse_notes_file(text);
  if (!file) return;
  const std::optional<std::string> written = format_notes_file(*file);
  if (!written) return;
  const std::optional<NotesFile> again = parse_notes_file(*written);
  if (!again) fail("what was written is refused", text);
  if (*again != *file) fail("what was written reads back otherwise", text);
  if (format_notes_file(*again) != written) fail("a second writing differs", text);
}

}  // namespace
}  // namespace mapbrowser

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mapbrowser::check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}

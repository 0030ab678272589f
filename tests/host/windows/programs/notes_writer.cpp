// A writer of a folder's notes for the store's tests on Windows: with the map folder and the
// LOCALAPPDATA that its two arguments name, it writes the notes of 60,000 maps (the last
// highlighted "new.map") over and over until it is ended.
#include <windows.h>

#include <optional>
#include <string>

#include "host/common/folder_notes_store.h"
#include "host/windows/wide_names.h"

namespace {

class LocalAppData final : public mapbrowser::Environment {
 public:
  explicit LocalAppData(std::string folder) : folder_(std::move(folder)) {}
  std::optional<std::string> entry(std::string_view name) const override {
    if (name == "LOCALAPPDATA") return folder_;
    return std::nullopt;
  }

 private:
  std::string folder_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const LocalAppData environment(mapbrowser::narrow(argv[2]));
  const auto notes = mapbrowser::open_folder_notes(mapbrowser::narrow(argv[1]), environment);
  mapbrowser::FolderNotesData data;
  for (int i = 0; i < 60'000; ++i) {
    data.maps.push_back({"map " + std::to_string(i) + ".map", 1, 1'799'000'000, 0, i % 2 == 0});
  }
  data.lastHighlighted = "new.map";
  for (;;) {
    if (!notes->write(data)) return 1;
  }
}

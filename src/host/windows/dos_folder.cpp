/*
 * Hands out the Windows folder view as its DosView base.
 */
#include "host/windows/dos_folder.h"

namespace mapbrowser {

std::unique_ptr<DosView> open_folder_view(const std::string& rootPath) {
  return std::make_unique<WindowsFolder>(rootPath);
}

}  // namespace mapbrowser

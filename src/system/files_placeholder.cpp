// Until the file services land: every channel is closed.
#include "system/files.h"

namespace mapbrowser {
void close_all_channels() {}
}  // namespace mapbrowser

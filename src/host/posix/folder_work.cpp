// mapshell doing the browser's folder work on Linux: the browser starts it apart from the
// terminal's signals already, so there is nothing to let pass.
#include "host/common/folder_work.h"

namespace mapbrowser {

void finish_folder_work_whatever_comes() {}

}  // namespace mapbrowser

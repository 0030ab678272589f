// The process starter of the browser's commands, made with the folder view it serves: a launch
// (the user's game, editor or batch file) shares the terminal or console with the user, and a
// launch of our own interpreter gets the view's folder note (folder_note.h), no other program
// does; the browser's own folder work starts apart from the user's keys and signals. A folder
// note (and on Windows a folder work mark) that the program inherited out of its environment is
// dropped: nobody but this starter gives one to a child, and our interpreter would believe it.
// Each system back end defines it (host/<back end>/process_starter.cpp).
#pragma once

#include <memory>

#include "host/common/dos_folder_view.h"
#include "system/command_starter.h"

namespace mapbrowser {

std::unique_ptr<CommandStarter> open_process_starter(const DosFolderView& folder);

}  // namespace mapbrowser

// What every back-end pair's host opens alike, in one place: the hold on the folder, its view,
// the process starter over that view, the environment and the folder's notes, wired into the Host's
// pointers with the devices the pair opens. A pair's host derives from it, adds its devices as
// members (so that they close first) and opens them after open_folder. Inline, so that it is built
// where a system back end, which defines the lock and the starter, is linked.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "console/display.h"
#include "console/keyboard.h"
#include "host/common/dos_folder_view.h"
#include "host/common/folder_lock.h"
#include "host/common/folder_notes_store.h"
#include "host/common/process_starter.h"
#include "host/common/program_host.h"
#include "system/command_starter.h"
#include "system/environment.h"

namespace mapbrowser {

// Its parts are declared in the order they are opened, so that they close the other way round,
// the folder's lock last; the pair's devices, declared in the pair's own host, close first.
class FolderHost : public Host {
 public:
  explicit FolderHost(const std::string& folderPath) : folderPath_(folderPath), lock_(folderPath) {}

  // The folder's view, the process starter, this environment and the folder's notes; false,
  // after saying why on standard error, when another browser holds the folder.
  bool open_folder(std::unique_ptr<Environment> hostEnvironment, const HostOptions& options) {
    // A second browser here would hide the first one's newboard.map and delete its list.
    if (lock_.outcome() == FolderLock::Outcome::held_elsewhere) {
      std::fputs("mapbrowser: another mapbrowser is running in this folder\n", stderr);
      return false;
    }
    folderView_ = open_folder_view(folderPath_);
    processStarter_ = open_process_starter(*folderView_);
    environment_ = std::move(hostEnvironment);
    // Where none are wanted, the store is not even made: nothing is read, written or made.
    if (notes_wanted(*environment_, options.noState)) {
      notes_ = open_folder_notes(folderPath_, *environment_);
    }
    view = folderView_.get();
    folder = view;
    starter = processStarter_.get();
    environment = environment_.get();
    notes = notes_.get();
    return true;
  }

  // The devices the pair opened, which outlive none of the above.
  void use_devices(Display& pairDisplay, Keyboard& pairKeyboard) {
    display = &pairDisplay;
    keyboard = &pairKeyboard;
  }

 private:
  const std::string folderPath_;
  const FolderLock lock_;
  std::unique_ptr<DosFolderView> folderView_;
  std::unique_ptr<CommandStarter> processStarter_;
  std::unique_ptr<Environment> environment_;
  std::unique_ptr<FolderNotes> notes_;
};

}  // namespace mapbrowser

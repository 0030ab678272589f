// The folder's notes kept in memory for a test: what a read gives, what the writes left, and
// whether writes are refused.
#pragma once

#include <functional>

#include "system/folder_notes.h"

namespace mapbrowser::testing {

class MemoryNotes : public FolderNotes {
 public:
  ReadOutcome read(FolderNotesData& notes) override {
    ++reads;
    if (outcome == ReadOutcome::read) notes = kept;
    return outcome;
  }
  bool write(const FolderNotesData& notes) override {
    ++writes;
    if (onWrite) onWrite();
    if (refuseWrites) return false;
    kept = notes;
    outcome = ReadOutcome::read;
    return true;
  }

  // What the next read says, and gives when it is `read`; a write that worked makes it that.
  ReadOutcome outcome = ReadOutcome::none;
  FolderNotesData kept;
  bool refuseWrites = false;
  int reads = 0;
  int writes = 0;
  // Called at each write, before it is kept or refused.
  std::function<void()> onWrite;
};

}  // namespace mapbrowser::testing

// The changes that mapshell makes to the folder on Windows, at wide paths of the folder in the
// long form that the file API takes as it is ("\\?\C:\maps\new.txt"): new files, redirections
// into existing ones, removals and renames. Like the listing, they never go through a link.
#pragma once

#include <string>

#include "host/common/host_tree.h"

namespace mapbrowser {

// A new plain file for writing; nothing that already holds the name is replaced or written
// through. The stream, or -1.
int create_new_file(const std::wstring& path);
// An existing plain file (no directory, device or link) read, written from its start (cut to
// nothing) or appended to; one that shares its contents with other names (a hard link) is
// replaced by a new file when written from its start, and refused when appended to. The
// stream, or -1.
int open_existing_plain_file(const std::wstring& path, bool forOutput, bool append);
FolderChange remove_plain_file(const std::wstring& path);
// Never over an existing entry; a name that differs only in case is the same entry, which then
// takes the new spelling, where the folder folds case. Where it tells case apart (Windows' own
// case-sensitive folders, a Linux folder under wine), a case twin leaves the new name free.
FolderChange rename_without_replacing(const std::wstring& from, const std::wstring& to);
// A file that may be started: no directory, device or link. Windows has no mark that makes a
// file a program: its extension does (program_search).
bool is_startable_file(const std::wstring& path);

}  // namespace mapbrowser

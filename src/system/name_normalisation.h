// Turning a DOS-style file name into the full path that the folder view opens: drive letter,
// current directory, "\" and "/" as separators, "." and "..", upper case, the 8 + 3 cut.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace mapbrowser {

struct NormalisedName {
  std::string path;  // "C:\DIR\NAME.EXT"
  int error = 0;     // 0, or 64 for a name that breaks a rule, 68 when no current directory
};

// Gives the current directory of a drive from its root, ending with "\"; false when it
// cannot be read. Asked only for names that are not given from the root.
using CurrentDirectoryLookup = std::function<bool(char driveLetter, std::string& directory)>;

// How a component longer than 8 + 3 is cut. The browser's own opens take a 9th character of the
// name part as the start of the extension ("abcdefghij" is ABCDEFGH.IJ); the interpreter's
// commands cut each part on its own, as DOS does ("abcdefghij" is ABCDEFGH, "abcdefghij.mapx"
// ABCDEFGH.MAP).
enum class NameCut { ninth_starts_extension, each_part };

NormalisedName normalise_file_name(std::string_view name, char currentDrive,
                                   const CurrentDirectoryLookup& currentDirectory,
                                   NameCut cut = NameCut::ninth_starts_extension);

}  // namespace mapbrowser

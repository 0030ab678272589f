// The folders the benchmark browses: a given number of generated eight-plus-three map names,
// the same names on every run, with sizes from 1 to 400 KB (sparse, so they cost no disk).
#pragma once

#include <string>
#include <vector>

namespace mapbrowser::bench {

enum class MapNames {
  eight_plus_three,  // 3 to 8 characters and .map, as map names mostly are
  long_names,        // 9 to 24 characters and .map: every one listed by an alias
};

// Creates `folder` (which must not exist yet) with `count` map files; returns their names
// in byte order.
std::vector<std::string> make_map_folder(const std::string& folder, int count,
                                         MapNames names = MapNames::eight_plus_three);

// Adds `count` empty files that are no maps (data_000001.bin, ...) to the folder.
void add_other_files(const std::string& folder, int count);

}  // namespace mapbrowser::bench

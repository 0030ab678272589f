// The folders the benchmark browses: a given number of generated eight-plus-three map names,
// the same names on every run, with sizes from 1 to 400 KB (sparse, so they cost no disk).
#pragma once

#include <string>
#include <vector>

namespace mapbrowser::bench {

// Creates `folder` (which must not exist yet) with `count` map files; returns their names
// in byte order.
std::vector<std::string> make_map_folder(const std::string& folder, int count);

}  // namespace mapbrowser::bench

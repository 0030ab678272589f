// Bytes as a fuzzer's report shows them: printable ASCII as it is, everything else as \xNN.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace mapbrowser {

inline std::string printable(std::string_view bytes) {
  std::string out;
  char hex[8];
  for (const unsigned char c : bytes) {
    std::snprintf(hex, sizeof hex, c >= 0x20 && c < 0x7F && c != '\\' ? "%c" : "\\x%02x", c);
    out += hex;
  }
  return out;
}

}  // namespace mapbrowser

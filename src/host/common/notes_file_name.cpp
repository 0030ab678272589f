/*
 * Turns a path into a file name of bounded length: a cleaned slug of its last part, then the hash
 * of the path as given, so "/a/maps" and "/a/maps/" share a slug but not a name.
 */
#include "host/common/notes_file_name.h"

#include <cstdio>

namespace mapbrowser {
namespace {

constexpr std::size_t slug_limit = 40;

bool safe_in_a_name(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}

}  // namespace

std::uint64_t fnv1a_64(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (const char c : bytes) {
    // Without the cast, a byte from 0x80 up would sign-extend where char is signed and change the
    // hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3u;
  }
  return hash;
}

std::string notes_file_name(std::string_view absolutePath) {
  std::string_view last = absolutePath;
  while (!last.empty() && (last.back() == '/' || last.back() == '\\')) last.remove_suffix(1);
  // With no separator, npos + 1 wraps to 0 and the whole text stays.
  last = last.substr(last.find_last_of("/\\") + 1);
  std::string slug;
  for (const char c : last.substr(0, slug_limit)) {
    // Works on bytes, so a two-byte UTF-8 letter becomes "__".
    slug += safe_in_a_name(c) ? c : '_';
  }
  // A name of dots alone, or none (the root, a drive), would read as no name.
  if (slug.find_first_not_of('.') == std::string::npos) slug = "root" + slug;
  // Sixteen hex digits and the closing zero.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(fnv1a_64(absolutePath)));
  return slug + "-" + hash + ".notes";
}

}  // namespace mapbrowser

// Matching 8.3 names against DOS wildcards: "*" fills the rest of the name or of the
// extension, "?" stands for one character or for none at the end of a part.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace mapbrowser {

bool has_wildcards(std::string_view pattern);

// Case does not matter. A pattern without a dot that holds a "*" matches any extension;
// one without a dot and without "*" matches names without an extension only.
bool matches_wildcard(std::string_view pattern, std::string_view shortName);

// The extension (upper case, "" for none) that every name the pattern matches has, when the
// pattern fixes it; nothing when it holds a wildcard there.
std::optional<std::string> fixed_extension(std::string_view pattern);

// A pattern laid out once, for matching a whole listing against it.
class WildcardPattern {
 public:
  explicit WildcardPattern(std::string_view pattern);
  bool matches(std::string_view shortName) const;
  // Whether every name with the extension that the pattern fixes matches it ("*.MAP"), so
  // that the names of a listing of that extension need no test one by one.
  bool matches_every_name_of_its_extension() const { return anyNameOfItsExtension_; }
  // Whether it matches every name whatever its extension ("*.*", "????????.???").
  bool matches_every_name() const;

 private:
  std::array<char, 11> fields_;
  bool anyNameOfItsExtension_ = false;
};

// The new name that REN gives a file: the target laid out over the source's 8 + 3 fields,
// "?" keeping the source's character at its place and "*" the rest of the source's field;
// blanks of the padding drop out. "*.QZV" over "E1L1.MAP" is "E1L1.QZV".
std::string renamed_by_wildcards(std::string_view target, std::string_view sourceShortName);

}  // namespace mapbrowser

// The DOS-style file name normalisation: builds the full path character by character, so that
// the 129-character limit holds at every step, not only for the finished path.
#include "system/name_normalisation.h"

#include "console/ascii_case.h"
#include "console/error_codes.h"

namespace mapbrowser {
namespace {

constexpr std::size_t path_limit = 129;
constexpr std::size_t name_part_limit = 8;
constexpr std::size_t extension_limit = 3;

// Printable characters that no name may hold anywhere, even in a part that the cut drops.
constexpr std::string_view forbidden_characters = "\"+,:;<=>[]|*?";

bool is_forbidden(char character) {
  return static_cast<unsigned char>(character) < 0x20 ||
         forbidden_characters.find(character) != std::string_view::npos;
}

bool is_separator(char character) {
  return character == '\\' || character == '/';
}

// One component being appended to the path.
class PathBuilder {
 public:
  PathBuilder(std::string root, NameCut cut)
      : path_(std::move(root)), rootLength_(path_.size()), cut_(cut) {}

  // Appends a directory from the root ("\" or "\DIR\"), as the folder view gives it.
  bool append_directory(std::string_view directory) {
    while (!directory.empty() && is_separator(directory.front())) directory.remove_prefix(1);
    path_ += directory;
    if (!path_.empty() && path_.back() != '\\') path_ += '\\';
    return path_.size() <= path_limit;
  }

  // False when the character breaks a rule.
  bool add(char character) {
    if (is_forbidden(character)) return false;
    if (raw_.empty() && character == '.') dotted_ = true;
    raw_ += character;
    // "." and ".." are decided at the end of the component; anything else that begins with a
    // dot is refused there, so nothing of it reaches the path.
    if (dotted_) return true;
    if (character == '.') {
      if (dotSeen_) return false;
      dotSeen_ = true;
      return append('.');
    }
    if (!dotSeen_) {
      if (nameLength_ < name_part_limit) {
        ++nameLength_;
        return append(ascii_upper(character));
      }
      if (cut_ == NameCut::each_part) return true;  // dropped until a dot
      // The 9th character of the name part starts the extension.
      dotSeen_ = true;
      if (!append('.')) return false;
    }
    if (extensionLength_ == extension_limit) return true;  // dropped without notice
    ++extensionLength_;
    return append(ascii_upper(character));
  }

  // Ends the component at a separator (`more`) or at the end of the name.
  bool end_component(bool more) {
    if (dotted_) {
      if (raw_ == "..") {
        if (path_.size() == rootLength_) return false;  // nothing above the root
        path_.pop_back();
        path_.resize(path_.rfind('\\') + 1);
      } else if (raw_ != ".") {
        return false;
      }
    } else if (!raw_.empty()) {
      // "NAME." is the file NAME.
      if (dotSeen_ && extensionLength_ == 0) path_.pop_back();
      if (more && !append('\\')) return false;
    }
    raw_.clear();
    dotted_ = dotSeen_ = false;
    nameLength_ = extensionLength_ = 0;
    return true;
  }

  std::string take() { return std::move(path_); }

 private:
  bool append(char character) {
    path_ += character;
    return path_.size() <= path_limit;
  }

  std::string path_;
  std::size_t rootLength_;
  NameCut cut_;
  std::string raw_;  // the component as given
  bool dotted_ = false;
  bool dotSeen_ = false;
  std::size_t nameLength_ = 0;
  std::size_t extensionLength_ = 0;
};

}  // namespace

NormalisedName normalise_file_name(std::string_view name, char currentDrive,
                                   const CurrentDirectoryLookup& currentDirectory, NameCut cut) {
  const NormalisedName badName{{}, error::bad_file_name};
  char drive = currentDrive;
  if (name.size() >= 2 && name[1] == ':') {
    drive = name[0];
    if (is_forbidden(drive)) return badName;
    name.remove_prefix(2);
  }
  drive = ascii_upper(drive);

  PathBuilder builder(std::string{drive, ':', '\\'}, cut);
  if (name.empty() || !is_separator(name.front())) {
    std::string directory;
    if (!currentDirectory || !currentDirectory(drive, directory)) {
      return {{}, error::device_unavailable};
    }
    if (!builder.append_directory(directory)) return badName;
  } else {
    name.remove_prefix(1);
  }

  for (std::size_t i = 0; i < name.size(); ++i) {
    const bool ok = is_separator(name[i]) ? builder.end_component(true) : builder.add(name[i]);
    if (!ok) return badName;
  }
  if (!builder.end_component(false)) return badName;
  return {builder.take(), 0};
}

}  // namespace mapbrowser

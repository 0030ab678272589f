// Fuzzes the two name rules between the user's folder and the DOS-style view of it: the file
// name normalisation (what open_input makes of a name it was given) and the 8.3 names and "~"
// aliases under which host files show (what the list file holds and the launch commands name).
//
// Normalisation, for any name: either error 64 (68 only when the current directory is asked
// for and cannot be read) or a path of at most 129 characters, the drive, ":\", then
// upper-case 8.3 components of legal characters, that normalises to itself again. (The drive
// is whatever character comes before a ":", letter or not; the folder view refuses all but C.)
//
// Short names, for any set of host names: one each, all valid upper-case 8.3 names, no two
// alike, a host name that is already a short name keeps it unless another takes it first, the
// outcome does not depend on the order of the names, and each name normalises to itself. The
// set is then made as files in a temporary directory: the folder view lists each under that
// name, and the name (in any case) locates and opens that same file again.
//
// Input: byte 0 picks the current directory; the rest is the name, and, cut at NUL and "/"
// bytes (which no host name holds), the host names.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/error_codes.h"
#include "host/common/dos_folder_view.h"
#include "host/common/dos_names.h"
#include "printable.h"
#include "system/name_normalisation.h"

namespace mapbrowser {
namespace {

[[noreturn]] void fail(const char* what, std::string_view name, std::string_view result = {}) {
  std::fprintf(stderr, "name property broken: %s\n  name: \"%s\"\n  gave: \"%s\"\n", what,
               printable(name).c_str(), printable(result).c_str());
  std::abort();
}

// The characters of a DOS name, written out here rather than taken from the code under test.
bool legal_name_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// "NAME.EXT": 1 to 8 characters, then optionally a dot and 1 to 3, all legal and upper-case.
bool valid_short_name(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  if (base.empty() || base.size() > 8) return false;
  if (dot != std::string_view::npos) {
    const std::string_view extension = name.substr(dot + 1);
    if (extension.empty() || extension.size() > 3) return false;
    if (!std::all_of(extension.begin(), extension.end(), legal_name_character)) return false;
  }
  return std::all_of(base.begin(), base.end(), legal_name_character);
}

// A component of a normalised path: the same, except that the name rules let a space and any
// byte from 128 up through (only the characters below 20 hexadecimal and the listed ones stop
// a name).
bool valid_path_component(std::string_view component) {
  const std::size_t dot = component.find('.');
  const std::string_view base = component.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : component.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;
  auto legal = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || (c >= 'a' && c <= 'z')) return false;
    return std::string_view("\"+,:;<=>[]|*?./\\").find(c) == std::string_view::npos;
  };
  return std::all_of(base.begin(), base.end(), legal) &&
         std::all_of(extension.begin(), extension.end(), legal);
}

const char* const directories[] = {
    "\\",
    "\\MAPS\\",
    "\\A\\B\\C\\",
    "\\EPISODE1\\LEVELS.OLD\\USERMAPS\\E1L1.BAK\\12345678.123\\ABCDEFGH\\SUB\\DIR\\DEEPER\\",
};

// Drive C has the chosen current directory (choice 4: none that can be read); no other drive
// has one, as in the folder view.
NormalisedName normalise(std::string_view name, int directoryChoice, bool& directoryAsked,
                         NameCut cut = NameCut::ninth_starts_extension) {
  directoryAsked = false;
  return normalise_file_name(
      name, 'C',
      [&](char drive, std::string& directory) {
        directoryAsked = true;
        if (drive != 'C' || directoryChoice >= 4) return false;
        directory = directories[directoryChoice];
        return true;
      },
      cut);
}

// Under either cut: the browser's own opens and the interpreter's commands.
void check_normalisation(std::string_view name, int directoryChoice, NameCut cut) {
  bool asked = false;
  const NormalisedName result = normalise(name, directoryChoice, asked, cut);
  if (result.error != 0) {
    if (!result.path.empty()) fail("a path with an error", name, result.path);
    if (result.error == error::device_unavailable) {
      const bool otherDrive =
          name.size() >= 2 && name[1] == ':' && name[0] != 'C' && name[0] != 'c';
      if (!asked || (directoryChoice < 4 && !otherDrive)) {
        fail("error 68 with a current directory", name);
      }
    } else if (result.error != error::bad_file_name) {
      fail("an error other than 64 or 68", name);
    }
    return;
  }
  const std::string& path = result.path;
  if (path.size() > 129) fail("path longer than 129", name, path);
  // The drive is the name's own (upper-cased) or the current one. A byte that is no letter gets
  // through as a drive too; the folder view refuses every drive but C with 68.
  const bool givesDrive = name.size() >= 2 && name[1] == ':';
  const char drive = !givesDrive                        ? 'C'
                     : name[0] >= 'a' && name[0] <= 'z' ? static_cast<char>(name[0] - 'a' + 'A')
                                                        : name[0];
  if (path.size() < 3 || path[0] != drive || path[1] != ':' || path[2] != '\\') {
    fail("path does not start with the drive and :\\", name, path);
  }
  // Components between backslashes; only the last may be empty (a name ending in "\").
  std::string_view rest = std::string_view(path).substr(3);
  while (!rest.empty()) {
    const std::size_t slash = rest.find('\\');
    const std::string_view component = rest.substr(0, slash);
    if (!valid_path_component(component)) fail("component not 8.3 or illegal", name, path);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  bool askedAgain = false;
  const NormalisedName again = normalise(path, directoryChoice, askedAgain, cut);
  if (again.error != 0 || again.path != path) fail("path does not normalise to itself", path);
  if (askedAgain) fail("a path from the root asked for the current directory", path);
}

void check_normalisation(std::string_view name, int directoryChoice) {
  check_normalisation(name, directoryChoice, NameCut::ninth_starts_extension);
  check_normalisation(name, directoryChoice, NameCut::each_part);
}

// A scratch directory for the whole run, emptied for each input.
std::filesystem::path& scratch() {
  static std::filesystem::path directory;
  return directory;
}

void empty_scratch() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(scratch(), ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

std::map<std::string, std::string> short_names_of(const std::vector<std::string>& hostNames) {
  const std::vector<std::string> shortNames = assign_short_names(hostNames);
  if (shortNames.size() != hostNames.size()) fail("not one short name a host name", "");
  std::map<std::string, std::string> byHost;
  for (std::size_t i = 0; i < hostNames.size(); ++i) byHost[hostNames[i]] = shortNames[i];
  return byHost;
}

void check_short_names(const std::vector<std::string>& hostNames) {
  const std::map<std::string, std::string> byHost = short_names_of(hostNames);
  std::set<std::string> seen;
  std::set<std::string> plainTaken;
  for (const auto& [host, shortName] : byHost) {
    if (!valid_short_name(shortName)) fail("not a valid 8.3 name", host, shortName);
    if (!seen.insert(shortName).second) fail("two host names share a short name", host, shortName);
    if (is_short_name(host)) {
      // The first host name in byte order with this upper-case form keeps it.
      const std::string plain = upper_ascii(host);
      if (plainTaken.insert(plain).second) {
        if (shortName != plain) fail("a short host name lost its own name", host, shortName);
      }
    }
    bool asked = false;
    const NormalisedName normalised = normalise(shortName, 0, asked);
    if (normalised.error != 0 || normalised.path != "C:\\" + shortName) {
      fail("a short name does not survive the name rules", host, shortName);
    }
  }
  std::vector<std::string> reversed(hostNames.rbegin(), hostNames.rend());
  if (short_names_of(reversed) != byHost) fail("short names depend on the order", "");
}

std::string lower_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The host names as files; each one's content is its own name, to tell them apart when read.
void check_folder(const std::vector<std::string>& hostNames) {
  empty_scratch();
  std::vector<std::string> made;
  for (const std::string& host : hostNames) {
    const std::string path = (scratch() / host).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) continue;  // a name the host file system refuses
    const bool written = ::write(fd, host.data(), host.size()) == static_cast<ssize_t>(host.size());
    ::close(fd);
    if (!written) fail("cannot write the scratch file", host);
    made.push_back(host);
  }
  const std::map<std::string, std::string> expected = short_names_of(made);

  const std::unique_ptr<DosFolderView> view = open_folder_view(scratch().string());
  DosFolderView& folder = *view;
  std::vector<DosEntry> entries;
  if (folder.list("C:\\", entries) != 0) fail("the root cannot be listed", "");
  if (entries.size() != made.size()) fail("the listing misses or adds entries", "");
  for (const DosEntry& entry : entries) {
    const auto want = expected.find(entry.hostName);
    if (want == expected.end()) fail("listed a name that was not made", entry.hostName);
    if (want->second != entry.shortName) {
      fail("listing gives another short name", entry.hostName, entry.shortName);
    }
    for (const std::string& asTyped : {entry.shortName, lower_ascii(entry.shortName)}) {
      const NormalisedName path = folder.normalise(asTyped);
      if (path.error != 0) fail("a listed name is refused", entry.hostName, asTyped);
      const DosLocation location = folder.locate(path.path);
      if (location.error != 0 || location.entry.hostName != entry.hostName) {
        fail("a listed name locates another entry", entry.hostName, location.entry.hostName);
      }
      OpenOutcome opened = folder.open_for_reading(path.path);
      if (!opened.file) fail("a listed name does not open", entry.hostName, asTyped);
      std::string contents(entry.hostName.size() + 1, '\0');
      int error = 0;
      const long got = opened.file->read(contents.data(), contents.size(), error);
      opened.file->close();
      if (got < 0 || contents.substr(0, static_cast<std::size_t>(got)) != entry.hostName) {
        fail("a listed name opens another file", entry.hostName, asTyped);
      }
    }
  }
}

}  // namespace
}  // namespace mapbrowser

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char templ[] = "/tmp/mapbrowser-names-fuzz-XXXXXX";
  if (::mkdtemp(templ) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  mapbrowser::scratch() = templ;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(mapbrowser::scratch(), ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const int directoryChoice = bytes[0] % 5;
  const std::string_view rest(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  mapbrowser::check_normalisation(rest, directoryChoice);

  // Host names: no NUL or "/", at most 255 bytes, no repeats; names beginning with a dot are
  // not part of the view.
  std::vector<std::string> hostNames;
  std::set<std::string> seen;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t stop = rest.find_first_of(std::string_view("\0/", 2), start);
    if (stop == std::string_view::npos) stop = rest.size();
    std::string host(rest.substr(start, std::min<std::size_t>(stop - start, 255)));
    start = stop + 1;
    mapbrowser::check_normalisation(host, directoryChoice);
    if (host.empty() || host[0] == '.' || !seen.insert(host).second) continue;
    hostNames.push_back(std::move(host));
  }
  if (hostNames.empty()) return 0;
  mapbrowser::check_short_names(hostNames);
  // The files on disk cost time: a few names are enough for the folder view.
  if (hostNames.size() <= 12) mapbrowser::check_folder(hostNames);
  return 0;
}

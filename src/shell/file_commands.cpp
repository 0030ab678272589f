// The built-ins that work on the folder: DIR, DEL, REN, the test of IF EXIST and the files
// that redirections read and write. All of them name files by their 8.3 names; host names
// come in only where a host file is opened, created, renamed or removed.
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "console/error_codes.h"
#include "host/common/dos_names.h"
#include "host/common/local_time.h"
#include "host/common/streams.h"
#include "shell/dos_devices.h"
#include "shell/rename_case.h"
#include "shell/shell.h"
#include "shell/shell_messages.h"
#include "shell/wildcard.h"

namespace mapbrowser {
namespace {

struct LocationMessage {
  int error;
  std::string_view text;
};

constexpr std::array<LocationMessage, 3> location_messages{{
    {error::path_not_found, message::path_not_found},
    {error::device_unavailable, message::invalid_drive},
    {error::file_not_found, message::file_not_found},
}};

// "C:\SUB\NAME.EXT" split after its last "\".
std::string directory_of(std::string_view path) {
  return std::string(path.substr(0, path.rfind('\\') + 1));
}

// What REN says of a rename that did not happen.
std::string_view change_message(FolderChange change) {
  return change == FolderChange::name_taken ? message::duplicate_or_missing
                                            : message::access_denied;
}

std::string with_commas(std::int64_t value) {
  std::string digits = std::to_string(value);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

// One line of the readable listing: name, extension, size or <DIR>, date and time.
std::string listing_line(const DosEntry& entry) {
  const std::size_t dot = entry.shortName.find('.');
  const std::string base = entry.shortName.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : entry.shortName.substr(dot + 1);
  const std::tm local = local_time(entry.modified);
  const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char line[96];
  std::snprintf(line, sizeof line, "%-8s %-3s %14s %02d-%02d-%02d  %2d:%02d%c", base.c_str(),
                extension.c_str(),
                entry.isDirectory ? "<DIR>     " : with_commas(entry.size).c_str(),
                local.tm_mon + 1, local.tm_mday, local.tm_year % 100, hour, local.tm_min,
                local.tm_hour < 12 ? 'a' : 'p');
  return line;
}

}  // namespace

std::string_view location_message(int error) {
  for (const LocationMessage& entry : location_messages) {
    if (entry.error == error) return entry.text;
  }
  return message::file_not_found;
}

Shell::Pattern Shell::resolve_pattern(std::string_view argument) {
  Pattern pattern;
  const std::size_t cut = argument.find_last_of("\\:");
  const std::string_view name = cut == std::string_view::npos ? argument : argument.substr(cut + 1);
  if (!has_wildcards(name)) {
    const NormalisedName normalised = folder_.normalise(argument);
    pattern.error = normalised.error;
    pattern.directory = directory_of(normalised.path);
    pattern.name = normalised.path.substr(pattern.directory.size());
    return pattern;
  }
  // The wildcards would not pass the normalisation: the directory part goes through it with a
  // stand-in name, the pattern is matched as it is.
  const std::string head(argument.substr(0, cut == std::string_view::npos ? 0 : cut + 1));
  const NormalisedName normalised = folder_.normalise(head + "X");
  pattern.error = normalised.error;
  pattern.directory = directory_of(normalised.path);
  pattern.name = std::string(name);
  return pattern;
}

void Shell::take_directory_as_its_entries(Pattern& pattern) {
  // A name that ends at its directory (".", "..", "\", "SUB\") is that directory.
  if (pattern.name.empty()) pattern.name = "*.*";
  if (has_wildcards(pattern.name)) return;
  const DosLocation location = folder_.locate(pattern.directory + pattern.name);
  if (location.error == 0 && location.entry.isDirectory) {
    pattern.directory += pattern.name + "\\";
    pattern.name = "*.*";
  }
}

std::vector<const DosEntry*> Shell::matches(const Pattern& pattern, bool withDetails,
                                            std::vector<DosEntry>& detailed) {
  std::vector<const DosEntry*> found;
  // Only the names of the extension that the pattern fixes are worked out.
  const std::optional<std::string> extension = fixed_extension(pattern.name);
  const std::vector<DosEntry>* entries = &detailed;
  if (withDetails) {
    if (folder_.list(pattern.directory, detailed, true, extension) != 0) return found;
  } else {
    int failure = 0;
    entries = folder_.kept_list(pattern.directory, extension, failure);
    if (entries == nullptr) return found;
  }
  found.reserve(entries->size());
  if (!has_wildcards(pattern.name)) {
    for (const DosEntry& entry : *entries) {
      if (equal_ignoring_case(pattern.name, entry.shortName)) found.push_back(&entry);
    }
    return found;
  }
  const WildcardPattern wildcard(pattern.name);
  const bool everyEntry = extension && wildcard.matches_every_name_of_its_extension();
  for (const DosEntry& entry : *entries) {
    if (everyEntry || wildcard.matches(entry.shortName)) found.push_back(&entry);
  }
  return found;
}

std::vector<DosEntry> Shell::matching_entries(const Pattern& pattern) {
  std::vector<DosEntry> detailed;
  std::vector<DosEntry> copies;
  for (const DosEntry* entry : matches(pattern, false, detailed)) copies.push_back(*entry);
  return copies;
}

bool Shell::directory_is_there(const Pattern& pattern) {
  int failure = 0;
  return folder_.kept_list(pattern.directory, std::nullopt, failure) != nullptr;
}

// As in DOS, IF EXIST finds files only: a directory is there by its NUL device ("SUB\NUL").
bool Shell::exists(std::string_view name) {
  if (const DeviceName device = device_named(folder_, name); device.device != DosDevice::none)
    return device.error == 0;
  const Pattern pattern = resolve_pattern(name);
  if (pattern.error != 0 || pattern.name.empty()) return false;
  std::vector<DosEntry> detailed;
  const std::vector<const DosEntry*> found = matches(pattern, false, detailed);
  return std::any_of(found.begin(), found.end(),
                     [](const DosEntry* entry) { return !entry->isDirectory; });
}

int Shell::open_redirection(const std::string& name, bool forOutput, bool append) {
  const DeviceName device = device_named(folder_, name);
  int fd = -1;
  if (device.device == DosDevice::nul && device.error == 0) {
    fd = open_null_device(forOutput);
  } else if (device.device == DosDevice::con && device.error == 0) {
    fd = copy_stream(forOutput ? streams_.output : streams_.input);
  } else if (device.device == DosDevice::none) {
    const NormalisedName normalised = folder_.normalise(name);
    DosLocation location;
    location.error = normalised.error;
    if (normalised.error == 0) location = folder_.locate(normalised.path);
    if (location.error == 0 && !location.entry.isDirectory) {
      fd = folder_.open_existing_file(location.host_path(), forOutput, append);
    } else if (forOutput && location.error == error::file_not_found) {
      // A new file gets its 8.3 name in lower case as its host name.
      fd = folder_.create_file(location.hostDirectory, lower_ascii(location.shortName));
    }
  }
  // A device in a directory that is not there fails as a file there would.
  if (fd < 0) {
    complain(forOutput ? message::file_creation : message::file_not_found);
    redirectionRefused_ = true;
  }
  return fd;
}

bool Shell::do_dir(const std::string& rest) {
  bool bare = false;
  std::string argument;
  for (const std::string& word : split_arguments(rest)) {
    // Switches may follow a name without a blank: "*.map/b".
    std::size_t slash = word.find('/');
    if (slash != 0) {
      if (!argument.empty()) {
        complain(message::parameter_count);
        return false;
      }
      argument = word.substr(0, slash);
    }
    while (slash != std::string::npos) {
      const std::size_t next = word.find('/', slash + 1);
      const std::string option = upper_ascii(word.substr(slash + 1, next - slash - 1));
      if (option == "B") {
        bare = true;
      } else if (option != "P" && option != "W") {  // paging and width mean nothing here
        complain(std::string(message::invalid_switch) + "/" + option);
        return false;
      }
      slash = next;
    }
  }
  Pattern pattern = resolve_pattern(argument.empty() ? "*.*" : argument);
  if (pattern.error != 0) {
    complain(location_message(pattern.error));
    return false;
  }
  take_directory_as_its_entries(pattern);
  std::vector<DosEntry> detailed;
  const std::vector<const DosEntry*> entries = matches(pattern, !bare, detailed);
  if (!bare) {
    std::string shown = pattern.directory;
    if (shown.size() > 3) shown.pop_back();
    write_line(" Volume in drive C has no label");
    write_line(" Directory of " + shown);
    write_line("");
  }
  if (entries.empty()) {
    complain(message::file_not_found);
    return false;
  }
  std::int64_t bytes = 0;
  std::size_t files = 0;
  // A bare line is an 8.3 name and a line end.
  if (bare) expect_output(entries.size() * 14);
  for (const DosEntry* entry : entries) {
    if (bare) {
      write_line(entry->shortName);
      continue;
    }
    write_line(listing_line(*entry));
    if (!entry->isDirectory) {
      ++files;
      bytes += entry->size;
    }
  }
  if (!bare) {
    char summary[64];
    std::snprintf(summary, sizeof summary, "%9zu file(s) %14s bytes", files,
                  with_commas(bytes).c_str());
    write_line(summary);
  }
  return true;
}

bool Shell::do_delete(const std::string& rest) {
  const std::vector<std::string> arguments = split_arguments(rest);
  if (arguments.empty()) {
    complain(message::parameter_missing);
    return false;
  }
  if (arguments.size() > 1) {
    complain(message::parameter_count);
    return false;
  }
  Pattern pattern = resolve_pattern(arguments.front());
  if (pattern.error != 0) {
    complain(location_message(pattern.error));
    return false;
  }
  take_directory_as_its_entries(pattern);
  // Only a pattern that matches every name asks: "*." deletes the files without an extension.
  // As in DOS, it asks before it looks, so an empty directory is asked for too.
  if (WildcardPattern(pattern.name).matches_every_name() && directory_is_there(pattern)) {
    write_line(message::delete_all);
    write_text(message::are_you_sure);
    std::string answer;
    read_answer(answer);
    write_line("");
    const std::string_view reply = skip_blanks(answer);
    if (reply.empty() || (reply.front() != 'Y' && reply.front() != 'y')) return true;
  }
  std::vector<DosEntry> entries = matching_entries(pattern);
  std::erase_if(entries, [](const DosEntry& entry) { return entry.isDirectory; });
  if (entries.empty()) {
    complain(message::file_not_found);
    return false;
  }
  const DosLocation location = folder_.locate(pattern.directory + entries.front().shortName);
  bool worked = true;
  for (const DosEntry& entry : entries) {
    if (folder_.remove_file(location.hostDirectory, entry.hostName) != FolderChange::done) {
      complain(message::access_denied);
      changeRefused_ = true;
      worked = false;
    }
  }
  return worked;
}

bool Shell::do_rename(const std::string& rest) {
  const std::vector<std::string> arguments = split_arguments(rest);
  if (arguments.size() < 2) {
    complain(arguments.empty() ? message::parameter_missing : message::parameter_count);
    return false;
  }
  if (arguments.size() > 2) {
    complain(message::parameter_count);
    return false;
  }
  // The new name is a name only: the file stays in its directory.
  if (arguments[1].find_first_of("\\/:") != std::string::npos) {
    complain(message::invalid_parameter);
    return false;
  }
  if (has_wildcards(arguments[0]) || has_wildcards(arguments[1])) {
    return rename_matches(arguments[0], arguments[1]);
  }
  const NormalisedName source = folder_.normalise(arguments[0]);
  const NormalisedName target = folder_.normalise(arguments[1]);
  if (source.error != 0 || target.error != 0) {
    complain(message::duplicate_or_missing);
    return false;
  }
  // The target is looked for only when there is a file to rename: one lookup fewer when there
  // is none, as at every start without a newboard.map.
  DosLocation from = folder_.locate(source.path);
  const std::string directory = directory_of(source.path);
  if (from.error == 0 && !take_exact_twin(arguments[0], directory, from)) {
    complain(message::duplicate_or_missing);
    return false;
  }
  const std::string targetName = target.path.substr(target.path.rfind('\\') + 1);
  const std::string newHostName =
      from.error == 0 ? styled_host_name(from.entry.hostName, targetName) : std::string();
  // A device is in every directory, so its name is always taken.
  if (from.error != 0 || is_device_name(targetName) ||
      !target_is_free(directory + targetName, arguments[1], newHostName, from)) {
    complain(message::duplicate_or_missing);
    return false;
  }
  const FolderChange change = folder_.rename_entry(from.hostDirectory, from.entry.hostName,
                                                   newHostName, from.entry.isDirectory);
  if (change != FolderChange::done) complain(change_message(change));
  if (change == FolderChange::refused) changeRefused_ = true;
  return change == FolderChange::done;
}

// Case twins (newboard.map beside NEWBOARD.MAP, where the host tells case apart): the 8.3 name
// stands for the first in byte order, but a name given exactly as another twin's own is that
// twin, so that the editor's newboard.map is the one the browser hides. One look, and only
// where the name found is spelled otherwise. False when the name stands for twins none of which
// is spelled as given: renamed, the twin left would take the 8.3 name, and the same words the
// other way (REN newboard.qzv newboard.map) could not give the file its name back.
bool Shell::take_exact_twin(const std::string& given, const std::string& directory,
                            DosLocation& location) {
  if (given == location.entry.hostName || given.find_first_of("\\/:") != std::string::npos ||
      !is_short_name(given) || !equal_ignoring_case(given, location.entry.hostName)) {
    return true;
  }
  if (const std::optional<DosEntry> twin = folder_.exact_entry(location.hostDirectory, given)) {
    location.entry.hostName = twin->hostName;
    location.entry.isDirectory = twin->isDirectory;
    return true;
  }
  return !has_case_twin(directory, location.entry);
}

// Whether another entry of the directory ("C:\" or "C:\SUB\") has the entry's host name in
// other case. Twins share the extension of their 8.3 names, so only the names of that extension
// are worked out, as a listing of them would.
bool Shell::has_case_twin(const std::string& directory, const DosEntry& entry) {
  int failure = 0;
  const std::vector<DosEntry>* entries =
      folder_.kept_list(directory, fixed_extension(entry.shortName), failure);
  return entries != nullptr &&
         std::any_of(entries->begin(), entries->end(), [&entry](const DosEntry& other) {
           return other.hostName != entry.hostName &&
                  equal_ignoring_case(other.hostName, entry.hostName);
         });
}

// The new name is free when no entry has its 8.3 name; and also when the one that has it is a
// case twin of another spelling than the host name the rename gives, given exactly so: the file
// then takes its place beside its twin, as newboard.map gets its name back beside NEWBOARD.MAP.
// The host itself never renames over an entry of exactly that name.
bool Shell::target_is_free(const std::string& targetPath, const std::string& given,
                           const std::string& newHostName, const DosLocation& source) {
  const DosLocation holder = folder_.locate(targetPath);
  if (holder.error == error::file_not_found) return true;
  return holder.error == 0 && given == newHostName && holder.entry.hostName != newHostName &&
         holder.entry.hostName != source.entry.hostName;
}

// REN with wildcards renames every file that the source matches, each to the target laid over
// its name; a new name that is taken, or no good, is reported and the file keeps its own.
bool Shell::rename_matches(const std::string& sourceArgument, const std::string& targetArgument) {
  const Pattern source = resolve_pattern(sourceArgument);
  std::vector<DosEntry> entries;
  if (source.error == 0 && !source.name.empty()) entries = matching_entries(source);
  std::erase_if(entries, [](const DosEntry& entry) { return entry.isDirectory; });
  if (entries.empty()) {
    complain(message::duplicate_or_missing);
    return false;
  }
  const std::string hostDirectory =
      folder_.locate(source.directory + entries.front().shortName).hostDirectory;
  bool worked = true;
  for (const DosEntry& entry : entries) {
    const std::string wanted = renamed_by_wildcards(targetArgument, entry.shortName);
    const NormalisedName target = folder_.normalise(wanted);
    const std::string targetName =
        target.error == 0 ? target.path.substr(target.path.rfind('\\') + 1) : std::string();
    FolderChange change = FolderChange::name_taken;
    if (!targetName.empty() && !is_device_name(targetName) &&
        folder_.locate(source.directory + targetName).error == error::file_not_found) {
      // The rename forgets the listings: the next file's target is checked against the
      // folder as it is now.
      change = folder_.rename_entry(hostDirectory, entry.hostName,
                                    styled_host_name(entry.hostName, targetName), false);
    }
    if (change != FolderChange::done) {
      complain(change_message(change));
      if (change == FolderChange::refused) changeRefused_ = true;
      worked = false;
    }
  }
  return worked;
}

}  // namespace mapbrowser

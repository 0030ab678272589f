/*
 * Makes, reads and describes the files tests work with. The free functions take whole paths.
 * TempFolder joins each name to its own folder's path and mostly hands the work to them. Its
 * constructor makes the folder and its destructor removes it, so paths it gave out lead nowhere
 * afterwards. The two waits poll the disk until a steady-clock deadline.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace mapbrowser::testing {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  // A file that did not open inserts nothing, which only marks the stream as failed, so the result
  // is empty.
  bytes << in.rdbuf();
  return bytes.str();
}

std::string folder_state(const fs::path& folder) {
  // Directory iteration has no set order; the map sorts by name, so that equal folders give equal
  // text.
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Looks at a link itself, not its target, so a dangling link is described too. Permissions
    // come out in decimal: 0644 reads 420.
    const fs::file_status status = entry.symlink_status();
    std::string described = std::to_string(static_cast<int>(status.type())) + " " +
                            std::to_string(static_cast<unsigned>(status.permissions())) + " ";
    if (fs::is_symlink(status)) {
      described += fs::read_symlink(entry.path()).string();
    } else if (fs::is_regular_file(status)) {
      described += read_file(entry.path());
    }
    entries[entry.path().filename().string()] = described;
  }
  std::string state;
  for (const auto& [name, described] : entries) state += name + ": " + described + "\n";
  return state;
}

void write_file(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

void write_program(const fs::path& path, const std::string& body, fs::perms access) {
  write_file(path, "#!/bin/sh\n" + body);
  // Comes after the writing, since `access` may leave out the owner's right to write.
  fs::permissions(path, access);
}

std::vector<std::string> entries_under(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = fs::relative(entry.path(), folder).generic_string();
    // Added before the sort, so "bin/" comes just ahead of "bin/status".
    if (entry.is_directory()) name += "/";
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // "a\n\nb" gives "a", "" and "b"; a line end at the very end adds no empty line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TempFolder::TempFolder(const std::string& prefix) : path_(make_temporary_folder(prefix)) {}

TempFolder::~TempFolder() {
  remove_temporary_folder(path_);
}

void TempFolder::write(const fs::path& name, const std::string& content) const {
  write_file(path_ / name, content);
}

std::string TempFolder::read(const fs::path& name) const {
  return read_file(path_ / name);
}

bool TempFolder::exists(const fs::path& name) const {
  return fs::exists(path_ / name);
}

fs::path TempFolder::folder(const fs::path& name) const {
  fs::create_directories(path_ / name);
  return path_ / name;
}

fs::path TempFolder::program(const fs::path& name, const std::string& body,
                             fs::perms access) const {
  write_program(path_ / name, body, access);
  return path_ / name;
}

bool TempFolder::wait_for_file(const fs::path& name, std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // The file is looked for before the clock, so even a zero timeout checks once.
  while (!fs::exists(path_ / name)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

std::string TempFolder::wait_for_line(const fs::path& name,
                                      std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // A file not yet made reads as empty, so the wait covers its creation too.
    const std::string text = read_file(path_ / name);
    if (text.find('\n') != std::string::npos || std::chrono::steady_clock::now() >= end) {
      return text;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void TempFolder::clear() const {
  for (const fs::directory_entry& entry : fs::directory_iterator(path_)) fs::remove_all(entry);
}

}  // namespace mapbrowser::testing

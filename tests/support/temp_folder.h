// A folder of the test's own under the system's temporary folder, removed with everything in it
// when the test ends, and the files the tests make in it: plain ones, shell-script stand-ins for
// programs, and files that another process writes and the test waits for.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace mapbrowser::testing {

// The whole content of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);
// A file with exactly these bytes, made anew.
void write_file(const std::filesystem::path& path, const std::string& content = "");
// A file of exactly this name, as a program of another system writes one: beside a case twin,
// or a name that Windows itself never makes (a "*", a tab, a space at the end). On Linux it is
// write_file. Under wine, whose Win32 calls fold case and refuse such names, it goes through
// wine's own path to the Linux file. False where no such file can be made (Windows itself).
bool write_file_as_named(const std::filesystem::path& path, const std::string& content = "");
// A program: a shell script of "#!/bin/sh" and `body`, that these may run.
void write_program(const std::filesystem::path& path, const std::string& body,
                   std::filesystem::perms access = std::filesystem::perms::owner_all);
// A new, empty folder under the system's temporary folder whose name starts with `prefix`.
std::filesystem::path make_temporary_folder(const std::string& prefix);
// The folder and everything in it, files that write_file_as_named made too; errors are ignored.
void remove_temporary_folder(const std::filesystem::path& folder);
// (POSIX) A Unix socket bound at `path` and closed again: a name in the folder that no one can open
// as a file. A failure is a fatal one of the test's (ASSERT_NO_FATAL_FAILURE stops there).
void make_socket(const std::filesystem::path& path);
// Every entry of a folder, a line each in the order of their names: its kind, its permissions,
// and a file's bytes or where a link leads. Two folders left alike give the same text.
std::string folder_state(const std::filesystem::path& folder);
// The paths of everything under a folder, relative to it with "/" between the parts, sorted;
// a directory's ends in "/".
std::vector<std::string> entries_under(const std::filesystem::path& folder);
// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

class TempFolder {
 public:
  // The folder's name starts with `prefix`, so that one left behind tells which test made it.
  explicit TempFolder(const std::string& prefix = "mapbrowser");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string string() const { return path_.string(); }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

  // Names are relative to the folder ("bin/status" is status in its subfolder bin).
  void write(const std::filesystem::path& name, const std::string& content = "") const;
  std::string read(const std::filesystem::path& name) const;
  bool exists(const std::filesystem::path& name) const;
  // A subfolder (with any folders above it that are missing); its path.
  std::filesystem::path folder(const std::filesystem::path& name) const;
  // A program as write_program makes it; its path.
  std::filesystem::path program(
      const std::filesystem::path& name, const std::string& body,
      std::filesystem::perms access = std::filesystem::perms::owner_all) const;
  // Waits for a file that another process makes; false when it has not come within `timeout`.
  bool wait_for_file(const std::filesystem::path& name,
                     std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Waits for a line that another process writes into a file (a shell's echo of a status) and
  // gives the file's text once a line ends there: the file comes into being before its bytes
  // do. What it held when `timeout` ended, without a line end, if none came in time.
  std::string wait_for_line(const std::filesystem::path& name,
                            std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
  // Everything in the folder removed, the folder itself kept.
  void clear() const;

 private:
  std::filesystem::path path_;
};

}  // namespace mapbrowser::testing

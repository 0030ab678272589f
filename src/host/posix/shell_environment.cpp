// mapshell's environment on Linux: the process's own, as the C library keeps it, which the
// programs mapshell starts inherit.
#include "host/common/shell_environment.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace mapbrowser {

std::vector<std::string> program_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

std::optional<std::string> environment_value(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> environment_entries() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    entries.emplace_back(*entry);
  }
  return entries;
}

bool environment_is(const std::vector<std::string>& entries) {
  std::size_t count = 0;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry, ++count) {
    if (count == entries.size() || entries[count] != *entry) return false;
  }
  return count == entries.size();
}

namespace {

// The entries that were set here, each in storage of this program's own that the environment
// points into: the C library's setenv keeps every value it ever replaced, so a batch file that
// changes a value in a loop would hold all of them until it ends. Never destroyed, since the
// environment points into it until the process ends.
std::map<std::string, std::unique_ptr<char[]>, std::less<>>& entries_set_here() {
  static auto* const entries = new std::map<std::string, std::unique_ptr<char[]>, std::less<>>;
  return *entries;
}

}  // namespace

bool set_environment_entry(const std::string& name, const std::string& value) {
  if (name.empty() || name.find('=') != std::string::npos) return false;
  auto& entries = entries_set_here();
  if (value.empty()) {
    if (::unsetenv(name.c_str()) != 0) return false;
    entries.erase(name);
    return true;
  }
  const std::string text = name + "=" + value;
  auto entry = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(entry.get(), text.c_str(), text.size() + 1);
  if (::putenv(entry.get()) != 0) return false;
  // The entry that it replaces, if it was one of ours, is no longer in the environment.
  entries[name] = std::move(entry);
  return true;
}

}  // namespace mapbrowser

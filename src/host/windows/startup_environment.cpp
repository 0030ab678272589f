/*
 * Looks up one entry in a snapshot of the process's environment block, turning each wide entry
 * into UTF-8 until one matches, and frees the block before returning.
 */
#include "host/windows/startup_environment.h"

#include <windows.h>

#include <string>

namespace mapbrowser::windows {
namespace {

std::string utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  // The length is passed explicitly, so the size counts no terminating zero.
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

}  // namespace

std::optional<std::string> StartupEnvironment::entry(std::string_view name) const {
  wchar_t* const block = GetEnvironmentStringsW();
  if (block == nullptr) return std::nullopt;
  std::optional<std::string> value;
  // One "NAME=value" after another, each ending in a zero, the block in an empty one.
  for (const wchar_t* at = block; *at != L'\0' && !value; at += std::wcslen(at) + 1) {
    const std::string text = utf8(at);
    // For "PATH", the entry "PATHEXT=.EXE" fails because index 4 holds "E", not "="; letter case
    // must match too.
    if (text.size() > name.size() && text.starts_with(name) && text[name.size()] == '=') {
      value = text.substr(name.size() + 1);
    }
  }
  FreeEnvironmentStringsW(block);
  return value;
}

}  // namespace mapbrowser::windows

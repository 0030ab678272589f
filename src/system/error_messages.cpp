/*
 * Turns an error number into its text by searching a small constant table, with one general text
 * for numbers not found there.
 */
#include "system/error_messages.h"

#include <array>
#include <utility>

namespace mapbrowser {
namespace {

// The size must match the number of rows: if it were larger, the spare entries would be zero and
// error 0 would get an empty message.
constexpr std::array<std::pair<int, std::string_view>, 17> messages{{
    {5, "Illegal function call"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {14, "Out of string space"},
    {16, "String formula too complex"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {62, "Input past end of file"},
    {64, "Bad file name"},
    {68, "Device unavailable"},
    {70, "Permission denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {75, "Path/File access error"},
    {76, "Path not found"},
}};

}  // namespace

std::string_view error_message(int code) {
  for (const auto& [number, message] : messages) {
    if (number == code) return message;
  }
  return "Unprintable error";
}

}  // namespace mapbrowser

// The error numbers that the console and system operations stop the program with.
#pragma once

namespace mapbrowser::error {

// Plain int constants, so a value goes straight into raise_error's code parameter and on into
// ErrorRaised when no run ends the program. The numbers have gaps, so they cannot index a table.
// The conversions in numbers.cpp raise overflow when a rounded value leaves its range.
inline constexpr int illegal_function_call = 5;
inline constexpr int overflow = 6;
inline constexpr int out_of_memory = 7;
inline constexpr int out_of_string_space = 14;
inline constexpr int string_formula_too_complex = 16;
inline constexpr int bad_file_name_or_number = 52;
inline constexpr int file_not_found = 53;
inline constexpr int file_already_open = 55;
inline constexpr int device_io_error = 57;
inline constexpr int input_past_end_of_file = 62;
inline constexpr int bad_file_name = 64;
inline constexpr int device_unavailable = 68;
inline constexpr int permission_denied = 70;
inline constexpr int disk_not_ready = 71;
inline constexpr int disk_media_error = 72;
inline constexpr int path_file_access_error = 75;
inline constexpr int path_not_found = 76;

}  // namespace mapbrowser::error

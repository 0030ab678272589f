// The interpreter's messages, worded as DOS users know them.
#pragma once

#include <string_view>

namespace mapbrowser::message {

// Fixed texts for the interpreter to show, each a view of a string literal, so it stays valid for
// the whole run and needs no copy. None of them holds a line break, so the code that prints one
// has to supply its own. All but the switch message are complete as they stand.
inline constexpr std::string_view bad_command = "Bad command or file name";
// Worded the same as the text for error 53 in the run's error report, but kept separately:
// changing one leaves the other as it was.
inline constexpr std::string_view file_not_found = "File not found";
inline constexpr std::string_view duplicate_or_missing = "Duplicate file name or file not found";
inline constexpr std::string_view batch_missing = "Batch file missing";
inline constexpr std::string_view label_not_found = "Label not found";
inline constexpr std::string_view syntax_error = "Syntax error";
inline constexpr std::string_view out_of_environment_space = "Out of environment space";
inline constexpr std::string_view parameter_missing = "Required parameter missing";
inline constexpr std::string_view parameter_count = "Invalid number of parameters";
inline constexpr std::string_view invalid_parameter = "Invalid parameter";
// Ends in a dash and a space so that the text written after it reads on from it; without the last
// space the two would run together.
inline constexpr std::string_view invalid_switch = "Invalid switch - ";
inline constexpr std::string_view file_creation = "File creation error";
inline constexpr std::string_view insufficient_disk_space = "Insufficient disk space";
inline constexpr std::string_view write_fault = "Write fault error writing device";
inline constexpr std::string_view access_denied = "Access denied";
inline constexpr std::string_view path_not_found = "Path not found";
inline constexpr std::string_view invalid_drive = "Invalid drive";
inline constexpr std::string_view nested_too_deep = "Batch files nested too deep";
inline constexpr std::string_view for_nested = "FOR cannot be nested";
inline constexpr std::string_view invalid_directory = "Invalid directory";
inline constexpr std::string_view pipe_error = "Intermediate file error during pipe";
inline constexpr std::string_view echo_on = "ECHO is on";
inline constexpr std::string_view echo_off = "ECHO is off";
// Not the prompt that run_launch shows, which has its own text with unspaced dots and a leading
// line break.
inline constexpr std::string_view press_any_key = "Press any key to continue . . .";
inline constexpr std::string_view delete_all = "All files in directory will be deleted!";
inline constexpr std::string_view are_you_sure = "Are you sure (Y/N)?";

}  // namespace mapbrowser::message

// Reading a command line the way the interpreter takes it apart: the redirections, the command
// word and the text after it, and the arguments split on blanks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mapbrowser {

struct Redirections {
  std::string output;  // "" when the output is not redirected
  bool append = false;
  std::string input;  // "" when the input is not redirected
};

// Takes every "> name", ">> name" and "< name" out of `line`; the last of each kind counts.
// The name may follow without a blank and ends at a blank or at the next redirection.
Redirections take_redirections(std::string& line);

struct CommandWords {
  std::string word;  // the command word, as written
  std::string rest;  // everything after it, its blanks kept
};

// The command word ends at a blank or at "/", ",", ";", "=", "+"; "ECHO." and "ECHO" followed
// by any of those are ECHO with the rest starting at that character.
CommandWords split_command(std::string_view line);

// The command word of a line as split_command finds it, without copying the rest.
std::string_view command_word(std::string_view line);

// The words of a text split on spaces and tabs; runs of blanks give no empty words.
std::vector<std::string> split_arguments(std::string_view text);

// The text without its leading spaces and tabs.
std::string_view skip_blanks(std::string_view text);

// The text without its trailing spaces and tabs.
std::string_view skip_blanks_at_end(std::string_view text);

// The first blank-separated word of a text; the text is left after it.
std::string_view take_word(std::string_view& text);

// The text cut at each "|" that joins two commands of a pipeline; one part when there is none.
std::vector<std::string> split_pipeline(std::string_view line);

}  // namespace mapbrowser

/*
 * Sorts the command line into a run or a question, and answers the question.
 * arguments_ask_for_a_run accepts nothing but --no-state; what it turns down can go to
 * answer_arguments, which passes the arguments through question_of and prints an answer only once
 * all of them have been checked. Answers go to standard output, refusals to standard error with
 * status 2. Answering closes standard output, so it has to be the last thing the program prints
 * there.
 */
#include "programs/program_questions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace mapbrowser {
namespace {

constexpr std::string_view posix_usage =
    "usage: mapbrowser [-h | --help | -V | --version | --no-state]\n";
constexpr std::string_view windows_usage =
    "usage: mapbrowser [/? | -h | --help | -V | --version | --no-state]\n";
constexpr std::string_view no_state_option = "--no-state";

// With the host's part it fits a screen of 25 rows, the usage line still on it.
constexpr std::string_view summary =
    "Browses the folder's *.map files, starts the game or the editor on one. Keys:\n"
    "  arrows              move the highlight, past a page's edge to the next page\n"
    "  Page Up, Page Down  the previous or the next page\n"
    "  Home, End           the first or the last page\n"
    "  P                   play the highlighted map: SW -map NAME\n"
    "  M                   play it without monsters: SW -monst -map NAME\n"
    "  E                   edit it: swcheck.bat, then BUILD NAME\n"
    "  F3, V               view it from above; arrows, page keys go to another map,\n"
    "                      + - 0 zoom, I J K L move, P, M, E play or edit it; F3, V,\n"
    "                      Esc, Enter close the view\n"
    "  T                   read the map's text file; T, Esc or Enter close it\n"
    "  /                   find a map by part of its name; Down and Up the next and\n"
    "                      previous match, Backspace erases, Enter keeps, Esc undoes\n"
    "  F, S, H, R          favourite on/off; next order; maps shown; a random map\n"
    "  F1                  the key summary; any key closes it\n"
    "  Esc                 the credits, then the end\n"
    "\n";

enum class Question { show_help, show_version, none };

// The match is exact and case-sensitive. --no-state also gives none, so a caller must test for it
// first or it would be refused as unknown.
Question question_of(std::string_view argument, HelpSwitches switches) {
  if (argument == "-h" || argument == "--help") return Question::show_help;
  if (switches == HelpSwitches::windows && argument == "/?") return Question::show_help;
  if (argument == "-V" || argument == "--version") return Question::show_version;
  return Question::none;
}

// Standard output is checked when it is closed, as GNU programs do: an answer that could not
// be written (a full disk, a closed pipe) is a failure, not a success.
int close_standard_output() {
  // Output may sit in the stream's buffer until now, so a failed write can first show up here.
  if (std::fclose(stdout) == 0) return 0;
  std::fprintf(stderr, "mapbrowser: write error: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

bool arguments_ask_for_a_run(int argc, char** argv, HostOptions& options) {
  for (int index = 1; index < argc; ++index) {
    if (argv[index] != no_state_option) return false;
    // Set before the later arguments are seen: "--no-state --help" leaves it true although the
    // result is false, so options count only when the result is true.
    options.noState = true;
  }
  return true;
}

int answer_arguments(int argc, char** argv, std::string_view help, std::string_view version,
                     HelpSwitches switches) {
  const std::string_view usage = switches == HelpSwitches::windows ? windows_usage : posix_usage;
  // One question and nothing after it; the message names the first argument that does not fit.
  const char* asked = nullptr;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == no_state_option) continue;
    if (question_of(argument, switches) == Question::none) {
      std::fprintf(stderr, "mapbrowser: unknown argument '%s'; %s", argv[index], usage.data());
      return 2;
    }
    // A second question is refused even if it repeats the first: "-h -V" names '-V' after '-h' and
    // prints no help.
    if (asked != nullptr) {
      std::fprintf(stderr, "mapbrowser: unexpected argument '%s' after '%s'; %s", argv[index],
                   asked, usage.data());
      return 2;
    }
    asked = argv[index];
  }
  if (asked == nullptr) return 2;
  if (question_of(asked, switches) == Question::show_help) {
    std::fputs(usage.data(), stdout);
    std::fputs(summary.data(), stdout);
    // The caller's text is written by its length, since a string_view need not end in a zero byte;
    // usage and summary view whole literals, which do.
    std::fwrite(help.data(), 1, help.size(), stdout);
  } else {
    // The copy supplies the terminating zero that %s needs.
    std::printf("mapbrowser %s\n", std::string(version).c_str());
  }
  return close_standard_output();
}

}  // namespace mapbrowser

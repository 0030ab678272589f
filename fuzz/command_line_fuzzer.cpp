// Fuzzes mapshell's command-line parser with any line: the browser builds its command lines
// from names it read off the disk, so whatever bytes a name holds end up here.
//
// Checked: the redirections leave no "<" or ">" in the line; their names hold no blank and no
// "<" or ">"; the last one of each kind counts, so a redirection added at the end replaces only
// its own kind; the line without them holds no redirection any more; the command word and its
// rest are the line again, the word holding no character that ends it (except ECHO's dot); the
// arguments are the rest's words, none empty, none holding a blank, "<" or ">"; the parts of a
// pipeline are the line again when joined by "|", none holding one; the first word taken off a
// text holds no blank and is, with what is left, the text without its leading blanks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "printable.h"
#include "shell/command_line.h"

namespace mapbrowser {
namespace {

[[noreturn]] void fail(const char* what, std::string_view line) {
  std::fprintf(stderr, "command line property broken: %s\n  line: \"%s\"\n", what,
               printable(line).c_str());
  std::abort();
}

bool blank(char c) {
  return c == ' ' || c == '\t';
}

bool holds_any(std::string_view text, std::string_view characters) {
  return text.find_first_of(characters) != std::string_view::npos;
}

std::string_view trim_end(std::string_view text) {
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The words between runs of blanks, written out plainly.
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (!blank(c)) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

void check_redirection_name(std::string_view name, std::string_view line) {
  if (holds_any(name, " \t<>")) fail("a redirection name holds a blank, < or >", line);
}

void check_pipeline_and_words(std::string_view original) {
  const std::vector<std::string> parts = split_pipeline(original);
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].find('|') != std::string::npos) fail("a pipeline part holds a |", original);
    joined += (i == 0 ? "" : "|") + parts[i];
  }
  if (joined != original) fail("the pipeline parts are not the line", original);

  std::string_view rest = original;
  const std::string_view word = take_word(rest);
  if (holds_any(word, " \t")) fail("a taken word holds a blank", original);
  if (std::string(word) + std::string(rest) != skip_blanks(original))
    fail("the taken word and the rest are not the text", original);
}

void check(std::string_view original, std::string_view extraName) {
  check_pipeline_and_words(original);
  std::string line(original);
  const Redirections redirections = take_redirections(line);
  if (holds_any(line, "<>")) fail("a redirection left in the line", original);
  check_redirection_name(redirections.output, original);
  check_redirection_name(redirections.input, original);
  if (redirections.output.empty() && redirections.append &&
      original.find(">>") == std::string_view::npos) {
    fail("append without >>", original);
  }

  // What is left holds nothing more to take.
  std::string again = line;
  const Redirections none = take_redirections(again);
  if (again != line || !none.output.empty() || !none.input.empty() || none.append) {
    fail("a second pass found more redirections", original);
  }

  // A redirection at the end replaces its own kind only, whatever the line left open.
  if (!extraName.empty() && !holds_any(extraName, " \t<>")) {
    std::string appended = std::string(original) + " >> " + std::string(extraName);
    const Redirections more = take_redirections(appended);
    if (more.output != extraName || !more.append || more.input != redirections.input) {
      fail("an output redirection added at the end was not the one that counts", original);
    }
    if (trim_end(appended) != trim_end(line))
      fail("the added redirection changed the line", original);
    std::string withInput = std::string(original) + " <" + std::string(extraName);
    const Redirections input = take_redirections(withInput);
    if (input.input != extraName || input.output != redirections.output ||
        input.append != redirections.append) {
      fail("an input redirection added at the end was not the one that counts", original);
    }
  }

  const CommandWords words = split_command(line);
  std::string_view start = line;
  while (!start.empty() && blank(start.front())) start.remove_prefix(1);
  if (skip_blanks(line) != start) fail("skip_blanks", original);
  if (words.word + words.rest != start) fail("command word and rest are not the line", original);
  if (holds_any(words.word, " \t/,;=+")) fail("the command word runs on", original);
  // "ECHO." is ECHO with the rest starting at the dot.
  if (words.word.size() > 4 && words.word[4] == '.') {
    std::string head = words.word.substr(0, 4);
    for (char& c : head) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (head == "ECHO") fail("ECHO. kept its dot in the command word", original);
  }
  if (words.word.empty() && !start.empty() && !holds_any(start.substr(0, 1), " \t/,;=+")) {
    fail("no command word", original);
  }

  const std::vector<std::string> arguments = split_arguments(words.rest);
  if (arguments != words_of(words.rest)) fail("arguments are not the words", original);
  for (const std::string& argument : arguments) {
    if (argument.empty() || holds_any(argument, " \t<>")) fail("a bad argument", original);
  }
}

}  // namespace
}  // namespace mapbrowser

// The input is the line; after a NUL byte, if there is one, a name for the added redirection.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  const std::size_t cut = input.find('\0');
  const std::string_view line = input.substr(0, cut);
  const std::string_view extra =
      cut == std::string_view::npos ? std::string_view("NUL") : input.substr(cut + 1);
  mapbrowser::check(line, extra);
  return 0;
}

#include "support/browser_session.h"

#include "console/key_codes.h"
#include "console/text_screen.h"

namespace mapbrowser::testing {

namespace keys {
const std::string page_up = scan::extended_key(scan::page_up);
const std::string page_down = scan::extended_key(scan::page_down);
const std::string home = scan::extended_key(scan::home);
const std::string end = scan::extended_key(scan::end);
const std::string f1 = scan::extended_key(scan::f1);
const std::string up = scan::extended_key(scan::up);
const std::string down = scan::extended_key(scan::down);
const std::string left = scan::extended_key(scan::left);
const std::string right = scan::extended_key(scan::right);
const std::string esc = "\x1b";
const std::string enter = "\r";

// For 2 maps the script is p, right, p, right, Esc: the right key follows the last map too. For 0
// maps it is Esc alone.
std::vector<std::string> play_each_then_quit(std::size_t maps) {
  std::vector<std::string> script;
  for (std::size_t i = 0; i < maps; ++i) {
    script.push_back("p");
    script.push_back(right);
  }
  script.push_back(esc);
  return script;
}
}  // namespace keys

void BrowserSession::write_file(const std::string& name, const std::string& content) {
  // Names are UTF-8, as the browser gets them from either system.
  folder_.write(std::filesystem::path(std::u8string(name.begin(), name.end())), content);
}

bool BrowserSession::write_file_as_named(const std::string& name, const std::string& content) {
  // The qualified name reaches the free function; without it the lookup would stop at this member,
  // which has the same name.
  return testing::write_file_as_named(
      folder_.path() / std::filesystem::path(std::u8string(name.begin(), name.end())), content);
}

void BrowserSession::write_sized_file(const std::string& name, std::int64_t size) {
  // resize_file fails on a missing file, so an empty one is made first and then stretched.
  write_file(name);
  std::filesystem::resize_file(folder_ / name, static_cast<std::uintmax_t>(size));
}

void BrowserSession::write_program(const std::string& name, const std::string& body) {
  folder_.program(name, body);
}

bool BrowserSession::exists(const std::string& name) const {
  return folder_.exists(name);
}

std::string BrowserSession::read_file(const std::string& name) const {
  return folder_.read(name);
}

std::set<std::filesystem::path> BrowserSession::file_names() const {
  std::set<std::filesystem::path> names;
  // Directories and dot-files are listed too, but nothing below the top level. The set gives a
  // fixed order, which directory_iterator does not.
  for (const auto& entry : std::filesystem::directory_iterator(folder())) {
    names.insert(entry.path().filename());
  }
  return names;
}

std::vector<std::string> BrowserSession::calls() const {
  return lines_of(folder_.read("calls.log"));
}

void BrowserSession::set_comspec(const std::string& path) {
  comspec_ = path;
}

std::vector<std::string> BrowserSession::command_lines() const {
  return lines_of(folder_.read(".comspec.log"));
}

void BrowserSession::keys(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) keyboard.add(key);
}

std::uint8_t BrowserSession::character_at(int row, int column) const {
  return display.shown()[cell_offset(row, column)];
}

std::uint8_t BrowserSession::attribute_at(int row, int column) const {
  // A cell's attribute is the byte right after its character.
  return display.shown()[cell_offset(row, column) + 1];
}

std::string BrowserSession::row_text(int row) const {
  std::string text;
  for (int column = 1; column <= screen_columns; ++column) {
    text += static_cast<char>(character_at(row, column));
  }
  return text;
}

std::string screen_row_text(const std::string& screen, int row) {
  std::string text;
  for (int column = 1; column <= screen_columns; ++column) {
    text += screen.at(static_cast<std::size_t>(cell_offset(row, column)));
  }
  return text;
}

unsigned screen_attribute(const std::string& screen, int row, int column) {
  // Going through unsigned char keeps an attribute such as 0x9F at 159; a signed char would widen
  // to 0xFFFFFF9F.
  return static_cast<unsigned char>(
      screen.at(static_cast<std::size_t>(cell_offset(row, column) + 1)));
}

}  // namespace mapbrowser::testing

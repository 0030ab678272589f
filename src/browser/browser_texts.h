// The fixed texts of the browser's screens and the command lines it sends.
#pragma once

#include <array>
#include <string_view>

namespace mapbrowser::texts {

inline constexpr std::string_view title_line = "mapbrowser -- browse your maps";
static_assert(title_line.size() == 30);

inline constexpr std::string_view credits_line =
    "  mapbrowser  -  https://mapbrowser.example.org  -  maps@mapbrowser.example.org ";
static_assert(credits_line.size() == 80);

// Lower half blocks: the bands above and below the credits.
inline constexpr std::string_view band =
    "\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC"
    "\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC"
    "\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC"
    "\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC\xDC";
static_assert(band.size() == 80);

inline constexpr std::string_view searching = "Searching for map files...";
inline constexpr std::string_view slot_spaces = "            ";
inline constexpr std::string_view ten_spaces = "          ";
inline constexpr std::string_view eighty_spaces =
    "                                                                                ";
static_assert(eighty_spaces.size() == 80);

inline constexpr std::string_view page_label = "  Page:";
inline constexpr std::string_view maps_found_label = "Maps found:";
inline constexpr std::string_view help_hint = "  Press [F1] for Help";
// In the map view, in the help hint's place; over a map the keys that zoom and move the drawing
// follow it, and the details make room for them.
inline constexpr std::string_view view_keys_hint = "  [F3] back [F1] Help";
static_assert(view_keys_hint.size() == help_hint.size());
inline constexpr std::string_view view_zoom_keys = " [+-0 IJKL]";
inline constexpr std::string_view size_dashes = "Size: -----       ";
inline constexpr std::string_view size_label = "Size:";
inline constexpr std::string_view kilobytes = "KB   ";
inline constexpr std::string_view find_label = "  Find: ";
inline constexpr std::string_view no_map_matches = "no map matches";

inline constexpr std::array<std::string_view, 17> help_lines = {
    "  [PAGE DN/UP] = go to next/prev page",
    "    [HOME/END] = go to first/last page",
    "        [CRSR] = move around screen",
    "",
    "           [P] = play map",
    "           [M] = play without monsters",
    "           [E] = edit map",
    "",
    "         [ESC] = quit",
    "",
    "        [F3/V] = view the map from above; [F3/V], [ESC] or [ENTER] close it",
    "  [CRSR, PAGE] = in the view: go to another map; [P/M/E] play or edit it",
    "           [/] = find a map by name",
    "           [T] = the map's text file; [T], [ESC] or [ENTER] close it",
    " [+/-/0, IJKL] = in the view: zoom in/out, 0 whole map; move up/left/down/right",
    "   [F] [S] [H] = favourite on/off; next order; all/never played/favourites",
    "           [R] = a random map of those shown, one never played first",
};
inline constexpr std::string_view any_key = "any key to continue...";

// Command lines.
inline constexpr std::string_view hide_new_board = "REN newboard.map newboard.qzv";
inline constexpr std::string_view list_maps = "dir /b *.map>dirlist.qzv";
inline constexpr std::string_view list_file = "dirlist.qzv";
inline constexpr std::string_view play_head = " SW -map ";
inline constexpr std::string_view play_without_monsters_head = " SW -monst -map ";
inline constexpr std::string_view check_before_edit = "call swcheck.bat";
inline constexpr std::string_view edit_head = " BUILD ";
inline constexpr std::string_view delete_list = "del dirlist.qzv";
inline constexpr std::string_view restore_new_board = "REN newboard.qzv newboard.map";
// After an error stop: only what the scan changed is put back, nothing is overwritten (REN
// refuses a name that is taken, and says so), and nothing is said when there is nothing to put
// back. No test of newboard.map before it: beside a NEWBOARD.MAP that would be true, and REN
// alone knows that the hidden one's name is free beside its case twin.
inline constexpr std::string_view restore_new_board_if_free =
    "IF EXIST newboard.qzv REN newboard.qzv newboard.map";
inline constexpr std::string_view delete_list_if_there = "IF EXIST dirlist.qzv del dirlist.qzv";

}  // namespace mapbrowser::texts

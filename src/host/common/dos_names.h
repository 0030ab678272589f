// The 8.3 names under which the host files of one directory show in the DOS-style view:
// valid short names in upper case, generated "~" aliases for every other host name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/ascii_case.h"

namespace mapbrowser {

// A host name that DOS could hold as it is, ignoring case: 1 to 8 characters, optionally a
// dot and 1 to 3 more, only characters that DOS allows in a name, and not starting with "-".
bool is_short_name(std::string_view hostName);

// The generated alias of a host name; `attempt` counts up when an earlier choice is taken.
// The first attempts give four characters of the name, "~" and three letters or digits; later
// ones give fewer of the name and more digits, down to "~" and seven, so that the attempts
// never run out of free aliases.
std::string short_alias(std::string_view hostName, unsigned attempt);

// The one 8.3 name of every host name of a directory, in the order of `hostNames`. Names
// starting with a dot are the caller's to leave out.
std::vector<std::string> assign_short_names(const std::vector<std::string>& hostNames);

struct ShortNameListing {
  std::vector<std::string> names;  // the 8.3 name of each host name, in the order given
  std::vector<std::size_t> order;  // the host names' indices in the order of their 8.3 names
};
// The same 8.3 names, with the order of a listing by them: one sort settles both the contests
// for the plain names and, when no alias is needed, the order.
ShortNameListing assign_short_names_in_order(const std::vector<std::string_view>& hostNames);

// Whether a host name's 8.3 name can have this extension (upper case, "" for none), without
// working out the name: its own, when it is a valid short name, or its alias's. An 8.3 name
// contests only with names of its own extension, so the names that can end in one extension
// are worked out alone, and get the names they get among all.
bool can_have_extension(std::string_view hostName, std::string_view extension);

// The extension of an 8.3 name: what follows its dot, or "" without one.
std::string_view extension_of(std::string_view shortName);

}  // namespace mapbrowser

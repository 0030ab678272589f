// The message that the error report shows for each error number.
#pragma once

#include <string_view>

namespace mapbrowser {

// "Unprintable error" for a number without a message of its own.
std::string_view error_message(int code);

}  // namespace mapbrowser

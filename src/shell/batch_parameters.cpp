// Replacing the parameters of a batch line as DOS does, before the line is taken apart.
#include "shell/batch_parameters.h"

#include <optional>

#include "host/common/dos_names.h"
#include "host/common/shell_environment.h"

namespace mapbrowser {

std::string expand_parameters(std::string_view line, const std::vector<std::string>& arguments) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      out += line[i];
      continue;
    }
    if (i + 1 >= line.size()) break;  // a lone "%" at the end is dropped
    const char next = line[i + 1];
    if (next >= '0' && next <= '9') {
      const std::size_t index = static_cast<std::size_t>(next - '0');
      if (index < arguments.size()) out += arguments[index];
      ++i;
    } else if (next == '%') {
      out += '%';
      ++i;
    } else if (const std::size_t close = line.find('%', i + 1); close != std::string_view::npos) {
      // %NAME% is an environment entry; DOS names are upper case.
      const std::string name(line.substr(i + 1, close - i - 1));
      std::optional<std::string> value = environment_value(name);
      if (!value) value = environment_value(upper_ascii(name));
      if (value) out += *value;
      i = close;
    }
  }
  return out;
}

}  // namespace mapbrowser

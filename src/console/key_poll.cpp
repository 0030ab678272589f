#include "console/key_poll.h"

#include "console/failure.h"
#include "console/stop_request.h"

namespace mapbrowser {

TextValue poll_key(TextScreen& screen, Keyboard& keyboard) {
  screen.flush();
  if (const int signal = stop_request(); signal != 0) request_stop(signal);
  std::string key;
  const PollStatus status = keyboard.poll(key);
  if (const int signal = stop_request(); signal != 0) request_stop(signal);
  switch (status) {
    case PollStatus::key:
      // A key pressed while the screen cannot be seen is dropped: it must not act on it.
      return TextValue::intermediate(screen.shown() ? key : std::string());
    case PollStatus::none:
      return TextValue::intermediate({});
    case PollStatus::end_of_input:
      break;
  }
  request_end();
}

}  // namespace mapbrowser

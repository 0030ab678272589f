#include "console/key_poll.h"

#include "console/failure.h"
#include "console/stop_request.h"

namespace mapbrowser {

namespace {

// The next key as the keyboard has it, after what was drawn is shown; a stop request or the end
// of redirected input ends the run here.
PollStatus take_key(TextScreen& screen, Keyboard& keyboard, std::string& key) {
  screen.flush();
  if (const int signal = stop_request(); signal != 0) request_stop(signal);
  const PollStatus status = keyboard.poll(key);
  if (const int signal = stop_request(); signal != 0) request_stop(signal);
  if (status == PollStatus::end_of_input) request_end();
  return status;
}

}  // namespace

TextValue poll_key(TextScreen& screen, Keyboard& keyboard) {
  std::string key;
  // A key pressed while the screen cannot be seen is dropped: it must not act on it.
  if (take_key(screen, keyboard, key) == PollStatus::key && screen.shown()) {
    return TextValue::intermediate(key);
  }
  return TextValue::intermediate({});
}

bool poll_any_key(TextScreen& screen, Keyboard& keyboard) {
  std::string key;
  const PollStatus status = take_key(screen, keyboard, key);
  return (status == PollStatus::key || status == PollStatus::key_without_code) && screen.shown();
}

}  // namespace mapbrowser

#include "console/key_poll.h"

#include "console/failure.h"

namespace mapbrowser {

TextValue poll_key(TextScreen& screen, Keyboard& keyboard) {
  screen.flush();
  std::string key;
  switch (keyboard.poll(key)) {
    case PollStatus::key:
      return TextValue::intermediate(key);
    case PollStatus::none:
      return TextValue::intermediate({});
    case PollStatus::end_of_input:
      break;
  }
  request_end();
}

}  // namespace mapbrowser

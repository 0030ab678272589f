#include "console/stop_request.h"

#include <csignal>

namespace mapbrowser {
namespace {
// Global because a signal handler writes it, and a plain flag is all that one may write.
volatile std::sig_atomic_t requested = 0;
}  // namespace

void note_stop_request(int signal) noexcept {
  // The first request names the end; a hang-up's further signals change nothing.
  if (requested == 0) requested = signal;
}
int stop_request() noexcept {
  return requested;
}
void clear_stop_request() noexcept {
  requested = 0;
}

}  // namespace mapbrowser

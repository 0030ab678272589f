// The looks at many names shared among a few threads.
#include "host/posix/shared_looks.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace mapbrowser {

void share_looks(std::size_t count, const std::function<void(std::size_t, std::size_t)>& look_at) {
  constexpr std::size_t names_a_thread = 512;
  constexpr std::size_t most_threads = 4;
  const std::size_t helpers =
      std::min(most_threads, std::max<std::size_t>(std::thread::hardware_concurrency(), 1)) - 1;
  // With 1500 names and 8 processors, helpers is 3, but 1500 / 512 allows only 2 shares of 750:
  // one thread takes [0, 750), the caller [750, 1500). Below 1024 names no thread is started.
  const std::size_t shares =
      std::min(helpers + 1, std::max<std::size_t>(count / names_a_thread, 1));
  const std::size_t share = (count + shares - 1) / shares;
  std::vector<std::thread> threads;
  std::size_t first = 0;
  // A new thread inherits its creator's mask, so the block must be in place before the first one
  // is made.
  sigset_t all;
  sigset_t before;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &before);
  for (std::size_t n = 1; n < shares; ++n, first += share) {
    try {
      threads.reserve(shares);
      threads.emplace_back(look_at, first, first + share);
    } catch (const std::exception&) {
      look_at(first, first + share);
    }
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  // The caller takes what is left; for a count of 0 this is look_at(0, 0).
  look_at(first, count);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace mapbrowser

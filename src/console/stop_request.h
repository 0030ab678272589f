// A request from outside to end the run (the terminal hung up, or the program was told to
// terminate). Signal handlers only note it; the program acts on it at its next key poll, where
// it can still put the folder back and give the terminal back in order.
#pragma once

namespace mapbrowser {

// Async-signal-safe: notes the signal that asked for the end, unless an earlier one did.
void note_stop_request(int signal) noexcept;

// The signal that asked for the end, or 0.
int stop_request() noexcept;

// Forgets the request (for tests).
void clear_stop_request() noexcept;

}  // namespace mapbrowser

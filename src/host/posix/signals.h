// The signal policy of a run. Handlers only note what came (a flag, and a byte down the wake-up
// pipe that a wait for a key watches); the program acts on it where it waits for a key or
// draws. The one exception is a fault of the program's own, after which nothing can be trusted:
// its handler gives the terminal back from the plain data the terminal left here, and the
// signal takes its normal course.
#pragma once

#include <termios.h>

#include <string_view>

namespace mapbrowser {

// Catches SIGWINCH (a resize), SIGTSTP and SIGCONT (a stop asked for from outside, and the
// continue), and makes every signal whose default action ends the process a stop request:
// except SIGINT and SIGQUIT raised by the terminal (typed while a launch had it), a write of
// the program's own to a pipe that nobody reads, and a fault of the program's own.
// It also unblocks them: a stop request that came while they were held (hold_ending_signals)
// is taken at once.
void install_signal_policy();

// Blocks the ending signals that may come from outside, from the first instruction of main
// until install_signal_policy: one that comes meanwhile waits for its handler instead of being
// lost, as it would be when the start inherited it as ignored (nohup, a script's background
// job). release_ending_signals gives the start's mask back, for an end before the policy.
void hold_ending_signals();
void release_ending_signals();

// The read end of the wake-up pipe, or -1 before the policy is installed; and its bytes
// thrown away.
int wake_up_fd();
void drain_wake_ups();

// A resize came, or the whole screen must be drawn again as after one.
bool resize_noted();
void note_resize();
// True once for every resize noted; empties the wake-up pipe.
bool take_resize();

// SIGTSTP came while the terminal was held raw, or SIGCONT came; each true once.
bool stop_or_continue_noted();
bool take_stop_asked();
bool take_continued();

// Stops the program here with SIGTSTP's own action, so that the shell reports it as stopped;
// returns when it is continued.
void stop_here();

// While the terminal is raw: what a fault's handler needs to give it back, the user's settings
// and the bytes that undo what raw mode turned on (at most 128, kept as they are). A stop asked
// for while the terminal is not held stops the program at once, with the program it was lent to.
void hold_terminal(int inputFd, int outputFd, const termios& userSettings,
                   std::string_view giveBack);
void release_terminal();

// Around a launched program's run (the terminal its own): Ctrl-Z typed then stops the program
// and the browser as one job, as a shell's job would; typed at any other time it is a plain key.
void note_launch_running(bool running);

}  // namespace mapbrowser

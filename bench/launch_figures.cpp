// Timing launches by the game's own note of its start, on the clock the benchmark reads too
// (steady_clock is CLOCK_MONOTONIC on Linux), and mapshell's memory from wait4's usage.
#include "launch_figures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

// POSIX leaves this declaration to the program; run_in hands the benchmark's own environment on to
// its children through it.
extern char** environ;

#ifndef BENCH_PEAK_BINARY
// The shell starts this one, so a bare name is looked up in PATH.
#define BENCH_PEAK_BINARY "mapbrowser_bench_peak"
#endif

namespace mapbrowser::bench {
namespace {

namespace fs = std::filesystem;

// The game writes to this same name in the folder it runs in, so the two must agree.
constexpr const char* starts_file = "game-starts.txt";

// A double holds whole nanoseconds exactly up to 2^53, about 104 days on this clock; beyond that
// the rounding is still far below the milliseconds reported.
double now_nanoseconds() {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
          .count());
}

// Before the first start there is no file, and the list is empty. The file only grows, so callers
// notice a new start by a longer list.
std::vector<double> game_starts(const MapFolder& folder) {
  std::vector<double> starts;
  std::ifstream in(folder.path + "/" + starts_file);
  for (double start = 0; in >> start;) starts.push_back(start);
  return starts;
}

// Starts the program in the folder and waits for it; the child's usage, or nothing.
std::optional<rusage> run_in(const std::string& folder, const std::vector<std::string>& words) {
  // The pointers lead into the strings of `words`, which must stay unchanged until the child is
  // started. The null after them marks the end of the list.
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The folder changes in the child alone; the benchmark keeps its own.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  // posix_spawn does not search PATH, so the first word has to be a path. It returns the error
  // number itself.
  const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  // A signal can interrupt the wait, which is then repeated so that the child is still collected.
  // The exit status goes unused: a returned value says that the child was started, not that it
  // succeeded.
  while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  return usage;
}

}  // namespace

// Times the presses first and then the shell's starts, which run even when the browser had a
// problem. Either list can therefore be shorter than `launches`.
LaunchFigures measure_launches(const ProgramProfile& browser, const MapFolder& folder,
                               const std::string& home, const std::string& game, int launches) {
  LaunchFigures figures;
  const fs::path sw = fs::path(folder.path) / "SW";
  const fs::path starts = fs::path(folder.path) / starts_file;
  std::error_code ignored;
  // A failed copy is not reported here; it shows as a game that does not start.
  fs::copy_file(game, sw, fs::copy_options::overwrite_existing, ignored);
  fs::permissions(sw, fs::perms::owner_all, ignored);
  try {
    PtySession session(session_options(browser, folder, home));
    if (!session.wait_until([&](const PtySession& s) { return browser.frameComplete(s, folder); },
                            Milliseconds(20000))) {
      figures.problem = "no first frame for the launches";
    }
    for (int i = 0; i < launches && figures.problem.empty(); ++i) {
      session.wait_idle(Milliseconds(100), Milliseconds(5000));
      // Earlier starts stay in the file, so the count before the press is what tells a new one.
      const std::size_t before = game_starts(folder).size();
      const double sent = now_nanoseconds();
      session.send("p");
      const bool started =
          session.wait_until([&](const PtySession&) { return game_starts(folder).size() > before; },
                             Milliseconds(5000));
      if (!started) {
        figures.problem = "the game did not start on P";
        break;
      }
      // From nanoseconds to milliseconds: sent at 5,000,000,000 and started at 5,012,500,000 gives
      // 12.5.
      figures.pressToGame.push_back((game_starts(folder).back() - sent) / 1e6);
      // The page again before the next press.
      session.wait_until([&](const PtySession& s) { return browser.frameComplete(s, folder); },
                         Milliseconds(5000));
    }
    session.wait_idle(Milliseconds(100), Milliseconds(5000));
    browser.quit(session);
  } catch (const std::exception& error) {
    figures.problem = error.what();
  }
  for (int i = 0; i < launches; ++i) {
    const std::size_t before = game_starts(folder).size();
    const double sent = now_nanoseconds();
    if (!run_in(folder.path, {"/bin/sh", "-c", "./SW -map E1L1.MAP"})) break;
    const std::vector<double> after = game_starts(folder);
    if (after.size() > before) figures.shellToGame.push_back((after.back() - sent) / 1e6);
  }
  fs::remove(sw, ignored);
  fs::remove(starts, ignored);
  return figures;
}

std::optional<double> mapshell_peak_megabytes(const std::string& mapshell,
                                              const std::string& folder) {
  // Started through the small starter, so that the benchmark's own memory is not counted in.
  const std::string report = folder + "/../mapshell-peak.txt";
  // `sh -c` takes the words after the command as $0, $1 and $2: the starter, mapshell and the
  // report. The redirection in single quotes is left to mapshell, while the outer one is the
  // shell's and catches the starter's output.
  const std::string command = "\"$0\" \"$1\" /C 'dir /b *.map>dirlist.qzv' > \"$2\"";
  run_in(folder, {"/bin/sh", "-c", command, BENCH_PEAK_BINARY, mapshell, report});
  std::error_code ignored;
  fs::remove(fs::path(folder) / "dirlist.qzv", ignored);
  std::ifstream in(report);
  double kilobytes = 0;
  // A missing or empty report fails to read and gives no figure, which is why run_in's result can
  // be ignored above.
  const bool read = static_cast<bool>(in >> kilobytes);
  fs::remove(report, ignored);
  if (!read) return std::nullopt;
  return kilobytes / 1024.0;
}

std::optional<BatchFigures> mapshell_batch_run(const std::string& mapshell,
                                               const std::string& folder,
                                               const std::string& content) {
  const fs::path batch = fs::path(folder) / "benchrun.bat";
  // The unnamed stream closes at the end of this statement, so the batch file is complete before
  // mapshell reads it. Binary mode writes the line ends as given.
  std::ofstream(batch, std::ios::binary) << content;
  const std::string report = folder + "/../mapshell-batch-run.txt";
  const std::string command = "\"$0\" \"$1\" /C benchrun > \"$2\"";
  // The time takes in the start of the shell and the starter too, but not the clearing up below.
  const double started = now_nanoseconds();
  const bool ran =
      run_in(folder, {"/bin/sh", "-c", command, BENCH_PEAK_BINARY, mapshell, report}).has_value();
  const double seconds = (now_nanoseconds() - started) / 1e9;
  std::error_code ignored;
  fs::remove(batch, ignored);
  std::ifstream in(report);
  double kilobytes = 0;
  const bool read = ran && static_cast<bool>(in >> kilobytes);
  fs::remove(report, ignored);
  if (!read) return std::nullopt;
  return BatchFigures{seconds, kilobytes / 1024.0};
}

}  // namespace mapbrowser::bench

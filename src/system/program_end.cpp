#include "system/program_end.h"

#include <cstdio>
#include <thread>

#include "console/stop_request.h"
#include "system/error_messages.h"
#include "system/files.h"
#include "system/run.h"

namespace mapbrowser {
namespace {

// Names the program in the report's location: exactly 8 characters.
constexpr std::string_view module_name = "MAPBROWS";

void write_standard_output(Run& run, std::string_view bytes) {
  if (run.standardOutput) run.standardOutput(bytes);
}

// The report is standard output. When that is the terminal the screen is drawn on, the display
// is lent for it as for a command: it is written where the terminal's cursor stands, and the
// rows that a command wrote before it stay as the command left them (the screen memory knows
// only what the browser drew, and drawing it again would blank them).
void write_report(Run& run, std::string_view bytes) {
  if (run.settings.stdoutIsScreen && run.screen != nullptr) {
    run.screen->release_screen();
    write_standard_output(run, bytes);
    run.screen->reclaim_screen_after_output();
  } else {
    write_standard_output(run, bytes);
  }
}

// The error report ends the run: it stays on the screen, under whatever the clean-up writes
// below it, whichever rows it took.
void write_final_report(Run& run, std::string_view bytes) {
  write_report(run, bytes);
  if (run.settings.stdoutIsScreen && run.screen != nullptr) run.screen->keep_report_on_screen();
}

void wait_for_any_key(Run& run) {
  if (run.screen != nullptr) {
    run.screen->show_cursor();
    run.screen->flush();
  }
  std::this_thread::sleep_for(run.promptPause);
  Keyboard& keyboard = *run.keyboard;
  keyboard.discard_pending();
  std::string key;
  for (;;) {
    const PollStatus status = keyboard.poll(key);
    if (status != PollStatus::none || stop_request() != 0) return;
    keyboard.wait();
  }
}

bool can_wait_for_a_key(const Run& run) {
  return run.settings.stdinIsTerminal && run.settings.stdoutIsScreen && run.keyboard != nullptr;
}

// The browser's clean-up after an end the user did not ask for with Esc. A failure inside it
// writes its report and ends the clean-up; returns its error number, 0 when there was none.
int run_cleanup(Run& run) {
  if (!run.errorStopCleanup) return 0;
  run.reporting = true;
  int failure = 0;
  try {
    run.errorStopCleanup();
  } catch (const ProgramStop& stop) {
    failure = stop.exitStatus;
  }
  run.reporting = false;
  return failure;
}

}  // namespace

std::string error_location(std::source_location where) {
  std::string_view file = where.file_name();
  const std::size_t slash = file.rfind('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261u;  // FNV-1a, folded to 16 bits
  for (const char byte : file) hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
  const unsigned segment = (hash ^ (hash >> 16)) & 0xFFFFu;
  const unsigned offset = where.line() & 0xFFFFu;
  char digits[10];
  std::snprintf(digits, sizeof digits, "%04X:%04X", segment, offset);
  return digits;
}

void report_error(Run& run, int code, std::source_location where) {
  std::string report = "\r\n";
  report += error_message(code);
  report += " in module ";
  report += module_name;
  report += " at address ";
  report += error_location(where);
  report += "\r\n";
  if (run.reporting) {
    // A failure inside the clean-up of an earlier report: its message, then the first one ends.
    write_final_report(run, report);
    throw ProgramStop{code};
  }
  const bool prompt = can_wait_for_a_key(run);
  if (prompt) report += "\r\nHit any key to return to system";
  write_final_report(run, report);
  if (prompt) {
    wait_for_any_key(run);
    write_report(run, "\r\n");
  }
  run_cleanup(run);
  end_program(run, code);
}

void wait_under_prompt(Run& run, std::string_view prompt) {
  if (!can_wait_for_a_key(run)) return;
  write_report(run, prompt);
  wait_for_any_key(run);
}

void end_of_input(Run& run) {
  // Nothing went wrong but a clean-up that failed: its status is the run's.
  end_program(run, run_cleanup(run), CursorAtEnd::below_screen);
}

void stop_on_signal(Run& run, int signal) {
  run_cleanup(run);
  end_program(run, 128 + signal, CursorAtEnd::below_screen);
}

void end_program(Run& run, int exitStatus, CursorAtEnd cursor) {
  close_all_channels(run);
  if (run.screen != nullptr) run.screen->restore_screen(cursor);
  throw ProgramStop{exitStatus};
}

}  // namespace mapbrowser

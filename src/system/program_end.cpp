#include "system/program_end.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "console/failure.h"
#include "console/stop_request.h"
#include "system/error_messages.h"
#include "system/files.h"

namespace mapbrowser {
namespace {

bool reporting = false;

void write_standard_output(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;  // a stop or a continue, not an error
    // Gone (a pipe without a reader, a closed terminal): the clean-up goes on regardless.
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void write_standard_output_of_run(std::string_view bytes) {
  RunContext& context = run_context();
  if (context.standardOutput) {
    context.standardOutput(bytes);
  } else {
    write_standard_output(bytes);
  }
}

// The report is standard output. When that is the terminal the screen is drawn on, the display
// is lent for it as for a command: it is written where the terminal's cursor stands, and the
// rows that a command wrote before it stay as the command left them (the screen memory knows
// only what the browser drew, and drawing it again would blank them).
void write_report(std::string_view bytes) {
  RunContext& context = run_context();
  if (context.stdoutIsScreen && context.screen != nullptr) {
    context.screen->release_screen();
    write_standard_output_of_run(bytes);
    context.screen->reclaim_screen_after_output();
  } else {
    write_standard_output_of_run(bytes);
  }
}

void wait_for_any_key(RunContext& context) {
  if (context.screen != nullptr) {
    context.screen->show_cursor();
    context.screen->flush();
  }
  std::this_thread::sleep_for(context.promptPause);
  Keyboard& keyboard = *context.keyboard;
  keyboard.discard_pending();
  std::string key;
  for (;;) {
    const PollStatus status = keyboard.poll(key);
    if (status != PollStatus::none || stop_request() != 0) return;
    keyboard.wait();
  }
}

bool can_wait_for_a_key(const RunContext& context) {
  return context.stdinIsTerminal && context.stdoutIsScreen && context.keyboard != nullptr;
}

void on_console_error(int code, std::source_location where) {
  report_error(code, where);
}
// The browser's clean-up after an end the user did not ask for with Esc. A failure inside it
// writes its report and ends the clean-up; the run then ends as it was going to.
void run_cleanup() {
  RunContext& context = run_context();
  if (!context.errorStopCleanup) return;
  reporting = true;
  try {
    context.errorStopCleanup();
  } catch (const ProgramStop&) {
  }
  reporting = false;
}

// The end of redirected input.
void on_end_request() {
  run_cleanup();
  end_program(0, CursorAtEnd::below_screen);
}
void on_stop_request(int signal) {
  stop_on_signal(signal);
}

}  // namespace

RunContext& run_context() {
  static RunContext context;
  return context;
}

void install_run_handlers() {
  set_error_handler(&on_console_error);
  set_end_handler(&on_end_request);
  set_stop_handler(&on_stop_request);
}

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

void report_error(int code, std::source_location where) {
  RunContext& context = run_context();
  std::string report = "\r\n";
  report += error_message(code);
  report += " in module ";
  report += context.moduleName;
  report += " at address ";
  report += error_location(where);
  report += "\r\n";
  if (reporting) {
    // A failure inside the clean-up of an earlier report: its message, then the first one ends.
    write_report(report);
    throw ProgramStop{code};
  }
  const bool prompt = can_wait_for_a_key(context);
  if (prompt) report += "\r\nHit any key to return to system";
  write_report(report);
  if (prompt) {
    wait_for_any_key(context);
    write_report("\r\n");
  }
  run_cleanup();
  end_program(code);
}

void wait_under_prompt(std::string_view prompt) {
  RunContext& context = run_context();
  if (!can_wait_for_a_key(context)) return;
  write_report(prompt);
  wait_for_any_key(context);
}

void stop_on_signal(int signal) {
  run_cleanup();
  end_program(128 + signal, CursorAtEnd::below_screen);
}

void end_program(int exitStatus, CursorAtEnd cursor) {
  close_all_channels();
  RunContext& context = run_context();
  if (context.screen != nullptr) context.screen->restore_screen(cursor);
  throw ProgramStop{exitStatus};
}

}  // namespace mapbrowser

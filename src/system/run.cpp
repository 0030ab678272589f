/*
 * Passes the console's three callbacks on to the services of program_end.h, which leave by
 * throwing ProgramStop.
 */
#include "system/run.h"

#include "system/files.h"
#include "system/program_end.h"

namespace mapbrowser {

Run::Run(TextScreen& textScreen, const HostParts& parts) : HostParts(parts), screen(&textScreen) {}

Run::~Run() {
  // The members still exist here, the channel table among them.
  close_all_channels(*this);
}

void Run::on_error(int code, std::source_location where) {
  report_error(*this, code, where);
}

void Run::on_end() {
  end_of_input(*this);
}

void Run::on_stop(int signal) {
  stop_on_signal(*this, signal);
}

}  // namespace mapbrowser

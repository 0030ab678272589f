#include "system/run.h"

#include "system/files.h"
#include "system/program_end.h"

namespace mapbrowser {

Run::Run(const RunDevices& devices)
    : screen(&devices.screen),
      keyboard(&devices.keyboard),
      folder(&devices.folder),
      starter(&devices.starter),
      environment(&devices.environment) {}

Run::~Run() {
  close_all_channels();
}

void Run::on_error(int code, std::source_location where) {
  report_error(code, where);
}

void Run::on_end() {
  end_of_input();
}

void Run::on_stop(int signal) {
  stop_on_signal(signal);
}

Run* run_in_progress() {
  // Asked at every read of a file: the cast is made once a run.
  static unsigned long castFor = 0;
  static Run* cast = nullptr;
  ConsoleRun& run = console_run();
  if (run.serial() != castFor) {
    castFor = run.serial();
    cast = dynamic_cast<Run*>(&run);
  }
  return cast;
}

}  // namespace mapbrowser

#include "system/run.h"

#include "system/files.h"
#include "system/program_end.h"

namespace mapbrowser {

BrowserRun::BrowserRun(const RunDevices& devices)
    : screen(&devices.screen),
      keyboard(&devices.keyboard),
      folder(&devices.folder),
      starter(&devices.starter),
      environment(&devices.environment) {}

BrowserRun::~BrowserRun() {
  close_all_channels();
}

void BrowserRun::on_error(int code, std::source_location where) {
  report_error(code, where);
}

void BrowserRun::on_end() {
  end_of_input();
}

void BrowserRun::on_stop(int signal) {
  stop_on_signal(signal);
}

BrowserRun* run_in_progress() {
  // Asked at every read of a file: the cast is made once a run.
  static unsigned long castFor = 0;
  static BrowserRun* cast = nullptr;
  ConsoleRun& run = console_run();
  if (run.serial() != castFor) {
    castFor = run.serial();
    cast = dynamic_cast<BrowserRun*>(&run);
  }
  return cast;
}

}  // namespace mapbrowser

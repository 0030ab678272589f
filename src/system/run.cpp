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
  return dynamic_cast<BrowserRun*>(&console_run());
}

}  // namespace mapbrowser

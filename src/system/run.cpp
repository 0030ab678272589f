#include "system/run.h"

#include <utility>

#include "system/files.h"
#include "system/program_end.h"

namespace mapbrowser {

Run::Run(const RunDevices& devices, RunSettings decided)
    : screen(&devices.screen),
      keyboard(&devices.keyboard),
      folder(&devices.folder),
      starter(&devices.starter),
      environment(&devices.environment),
      settings(std::move(decided)) {}

Run::~Run() {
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

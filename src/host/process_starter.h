// Starting a command on Linux: the program file is spawned with the current environment and
// directory, and waited for as system(3) waits.
#pragma once

#include "system/command_starter.h"

namespace mapbrowser {

class ProcessStarter : public CommandStarter {
 public:
  StartOutcome run_and_wait(const std::string& program,
                            const std::vector<std::string>& arguments) override;
};

}  // namespace mapbrowser

#pragma once

#include <memory>

#include "cli/command.h"

namespace sn {

std::unique_ptr<cli::Command> NewRadioCommand();
std::unique_ptr<cli::Command> NewRadioAirplaysEntityCommand();
std::unique_ptr<cli::Command> NewRadioBroadcastMarketsCommand();
std::unique_ptr<cli::Command> NewRadioListCommand();

}  // namespace sn

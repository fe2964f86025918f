#pragma once

#include <memory>

#include "cli/command.h"

namespace sn {

std::unique_ptr<cli::Command> NewGenresCommand();
std::unique_ptr<cli::Command> NewGenresGetCommand();
std::unique_ptr<cli::Command> NewGenresListCommand();

}  // namespace sn

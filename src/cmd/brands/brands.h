#pragma once

#include <memory>

#include "cli/command.h"

namespace sn {

std::unique_ptr<cli::Command> NewBrandsCommand();

}  // namespace sn

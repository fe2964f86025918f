#pragma once

#include <memory>

#include "cli/command.h"

namespace sn {

std::unique_ptr<cli::Command> NewBrandsCommand();
std::unique_ptr<cli::Command> NewBrandsListCommand();
std::unique_ptr<cli::Command> NewBrandsListByInterestCommand();
std::unique_ptr<cli::Command> NewBrandsMetadataCommand();

}  // namespace sn

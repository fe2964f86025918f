#pragma once

#include <memory>

#include "cli/command.h"

namespace sn {

// The whole command tree under the root command "sn".
std::unique_ptr<cli::Command> NewRootCommand();

// Runs sn on the process arguments; a reported error ends the process with status 1.
void Execute(int argc, char** argv);

}  // namespace sn

#pragma once

#include <memory>

#include "cli/command.h"

namespace sn {

// The hidden command that writes one Markdown page per command.
std::unique_ptr<cli::Command> NewGenerateDocsCommand();

}  // namespace sn

// The tool that writes the man pages of every command, for the build.
#pragma once

#include "cli/command.h"

namespace sn {

// Writes one page per available command of the tree into the directory that
// is the one word given.
cli::Outcome RunManPages(const cli::Invocation& inv);

}  // namespace sn

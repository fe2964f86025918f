#pragma once

#include "cli/command.h"

namespace sn {

// The hidden command that writes one Markdown page per command.
cli::Command NewGenerateDocsCommand();

}  // namespace sn

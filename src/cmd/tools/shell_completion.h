// The tool that the shell completion scripts in completions/ call.
#pragma once

#include "cli/command.h"

namespace sn {

// Prints the candidates for the last of the words given, one a line:
// "candidate" or "candidate<TAB>description".
cli::Outcome RunShellCompletion(const cli::Invocation& inv);

}  // namespace sn

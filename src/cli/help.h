// Help and usage text for a command: one renderer over the command tree, beside
// the Markdown one (cli/markdown.h).
#pragma once

#include <string>

#include "cli/command.h"

namespace cli {

// Usage line, examples, available sub-commands, local and global flags.
std::string UsageText(const Chain& chain);
// The Long text (or the Short one when Long is empty) and the usage text.
std::string HelpText(const Chain& chain);

}  // namespace cli

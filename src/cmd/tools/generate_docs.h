// The tool that writes one Markdown page per command, for the documentation site.
#pragma once

#include "cli/command.h"

namespace sn {

// Writes the pages of the whole tree into --output-dir (./docs when empty).
cli::Outcome RunGenerateDocs(const cli::Invocation& inv);

// --output-dir/-o, which RunGenerateDocs reads.
void AddGenerateDocsFlags(cli::FlagSet& flags);

}  // namespace sn

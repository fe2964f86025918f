#pragma once

#include <string_view>

#include "cli/command.h"

namespace sn {

inline constexpr std::string_view kGenerateDocsName = "generate-docs";

// The hidden command that writes one Markdown page per command.
cli::Command NewGenerateDocsCommand();

}  // namespace sn

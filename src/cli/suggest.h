#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"

namespace cli {

// Edit distance (insertions, deletions, substitutions), ignoring case.
std::size_t EditDistance(std::string_view a, std::string_view b);

// Names of the available children of cmd within edit distance 2 of typed,
// or beginning with it, in listing order.
std::vector<std::string> SuggestCommands(const Command& cmd, std::string_view typed);

}  // namespace cli

// Command lines split into words as a POSIX shell splits them, without any
// expansion: what a batch file holds is what a user would type after "sn".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace sn {

// Blanks (spaces, tabs) part words; single quotes keep everything up to the
// next one; double quotes keep everything but a backslash before $ ` " \;
// outside quotes a backslash keeps the next character. An Error for a quote
// left open or a backslash at the end.
[[nodiscard]] Result<std::vector<std::string>> SplitShellWords(std::string_view line);

// word as a shell reads it back as one word: as it is when that is safe,
// else in single quotes.
std::string ShellQuoted(std::string_view word);

}  // namespace sn

// `sn --version`: the program's version and those of the libraries it runs on,
// for a bug report or a script that checks what is installed.
#pragma once

#include "cli/command.h"

namespace sn {

// Prints "sn <version>", then a line for libcurl as loaded now (or why it
// cannot be), simdjson and yaml-cpp as built with. Reads no configuration and
// ignores any words that follow.
cli::Outcome RunVersion(const cli::Invocation& inv);

}  // namespace sn

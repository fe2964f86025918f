// Shell completion over a command tree: the candidates for the word under the
// cursor, given the words typed before it. The shell scripts in completions/
// ask the program for them, so completion follows the tree the program runs.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

// words are the words after the program name, the last one being the word
// under the cursor (empty when the cursor follows a blank). Returns the
// candidates that begin with that word, sorted: available sub-commands,
// "--name" and "-x" flags, and "--name=default" for a text flag with a default.
// Hidden commands are never offered; nothing is read or run.
std::vector<std::string> Complete(const Command& root, const Args& words);

}  // namespace cli

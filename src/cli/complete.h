// Shell completion over a command tree: the candidates for the word under the
// cursor, given the words typed before it. The shell scripts in completions/
// ask the program for them, so completion follows the tree the program runs.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace cli {

struct Candidate {
  std::string text;
  std::string description;  // a command's short help, a flag's first usage line; none for values
  bool operator==(const Candidate&) const = default;
};

// words are the words after the program name, the last one being the word
// under the cursor (empty when the cursor follows a blank). Returns the
// candidates that begin with that word, sorted by text: available
// sub-commands, "--name" and "-x" flags, and a text flag's values (its allowed
// ones, its examples and its default) after "--name=" or as the word after
// "--name"; in a list flag's value, after its last comma.
// Hidden commands are never offered; nothing is read or run.
std::vector<Candidate> Complete(const Command& root, const Args& words);

}  // namespace cli

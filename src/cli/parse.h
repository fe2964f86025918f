// Reading a command line against the command tree: which command its words
// name, then the values of that command's flags and its positional arguments.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "cli/command.h"

namespace cli {

struct Found {
  Chain chain;
  Args rest;                              // the arguments without the command words
  std::optional<std::string> stray_word;  // the first word that named no child
};

// Descends from root while words name children; flags may stand anywhere.
Found FindCommand(const Command& root, const Args& args);

struct Parsed {
  FlagValues values;  // points into the chain and its tree
  Args positional;
};

// Sets the flags of chain's command from words; "--" ends the flags. Fails
// with the first flag error.
sn::Result<Parsed> ParseFlags(const Chain& chain, const Args& words);

}  // namespace cli

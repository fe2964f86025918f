#pragma once

#include <iosfwd>
#include <vector>

#include "cli/command.h"
#include "cmd/flag_sets.h"
#include "cmd/leaf.h"

namespace sn {

// What the process entry point hands to the command tree.
struct Terminal {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// The command groups with the records of their leaves (search, a leaf below
// the root, is SearchCommand()).
std::vector<GroupRecord> CommandGroups();

// The whole command tree under the root command "sn". Leaf commands hand
// their requests to send; the hooks load the configuration through terminal.
cli::Command NewRootCommand(const CallSender& send);

// Runs sn on the process arguments and returns the exit status.
int Execute(int argc, char** argv);

}  // namespace sn

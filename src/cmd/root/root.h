#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cmd/group.h"
#include "cmd/leaf.h"

namespace sn {

// What the process entry point hands to the command tree.
struct Terminal {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// The command groups, each with the function that makes the records of its
// leaves (search, a leaf below the root, is SearchCommand()).
std::vector<GroupRecord> CommandGroups();

// Which groups get their leaf commands, by the group's name.
using GroupFilter = std::function<bool(std::string_view group)>;
inline bool EveryGroup(std::string_view) { return true; }

// The groups a command line can reach. It reaches a group only through the
// group's name as one of its words, except for the commands that document
// every command. Building all the leaves would cost more than the rest of a
// start-up.
GroupFilter GroupsReachedBy(const cli::Args& args);

// The command tree under the root command "sn", with the leaves of the groups
// that with_leaves names. Leaf commands hand their requests to send.
cli::Command NewRootCommand(const CallSender& send, const GroupFilter& with_leaves = EveryGroup);

// Runs sn on the process arguments and returns the exit status.
int Execute(int argc, char** argv);

}  // namespace sn

// The command groups of the tree, and which of them a command line reaches.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cmd/group.h"

namespace sn {

// The command groups, each with the function that makes the records of its
// leaves (search, a leaf below the root, is SearchCommand()).
std::vector<GroupRecord> CommandGroups();

// Which groups get their leaf commands, by the group's name.
using GroupFilter = std::function<bool(std::string_view group)>;
inline bool EveryGroup(std::string_view) { return true; }

// The groups a command line can reach. It reaches a group only through the
// group's name as one of its words, except for the tools that work on every
// command. Building all the leaves would cost more than the rest of a
// start-up.
GroupFilter GroupsReachedBy(const cli::Args& args);

}  // namespace sn

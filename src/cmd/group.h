// A command group as data: its name, its texts and the function that makes
// the records of its leaves, and the one builder of its command.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"
#include "cmd/leaf.h"

namespace sn {

// A command group: "<name> [command] [flags]", and the records of its leaves,
// made only when asked for: most command lines reach one group at most.
struct GroupRecord {
  std::string name;
  std::string short_help;
  std::string long_help;
  std::vector<LeafRecord> (*leaves)() = nullptr;
};

// The group's command: shows its help when run without arguments, and does
// nothing with a word that names no command. Without its leaves it still has
// all that the root's help, suggestions and completion of group names read.
cli::Command NewGroupCommand(GroupRecord group, const CallSender& send, bool with_leaves);

}  // namespace sn

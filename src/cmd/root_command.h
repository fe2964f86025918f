// The root command "sn": its texts, its global flags and what hangs below it.
#pragma once

#include "cli/command.h"
#include "cmd/command_groups.h"
#include "cmd/leaf.h"

namespace sn {

// The command tree under the root command "sn", with the leaves of the groups
// that with_leaves names and the hidden commands of the tools. Leaf commands
// hand their requests to send.
cli::Command NewRootCommand(const CallSender& send, const GroupFilter& with_leaves = EveryGroup);

}  // namespace sn

// The root command "sn": its texts, its global flags and what hangs below it.
#pragma once

#include <optional>
#include <string>

#include "cli/command.h"
#include "cli/flags.h"
#include "cmd/command_groups.h"
#include "cmd/leaf.h"

namespace sn {

// The command tree under the root command "sn", with the leaves of the groups
// that with_leaves names and the hidden commands of the tools. Leaf commands
// hand their requests to send.
cli::Command NewRootCommand(const CallSender& send, const GroupFilter& with_leaves = EveryGroup);

// Why batch refuses --format and --fields, on itself or on a line, when flags
// set either; none when they do not. Its records hold each answer compact.
std::optional<std::string> BatchRefusesOutputFlags(const cli::FlagValues& flags);

}  // namespace sn

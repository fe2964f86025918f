/*
 * Turns a GroupRecord into its cli command, optionally adding every leaf command built through
 * NewLeafCommand with the shared sender.
 */
#include "cmd/group.h"

namespace sn {

cli::Command NewGroupCommand(GroupRecord group, const CallSender& send, bool with_leaves) {
  cli::Command cmd{.use = group.name + " [command] [flags]",
                   .short_help = std::move(group.short_help),
                   .long_help = std::move(group.long_help)};
  cmd.run = [](const cli::Invocation& inv) {
    return inv.args.empty() ? cli::Outcome::Help() : cli::Outcome::Done();
  };
  // When with_leaves is false, group.leaves is never called, so no leaf record is built.
  if (with_leaves) {
    for (LeafRecord& leaf : group.leaves()) cmd.Add(NewLeafCommand(std::move(leaf), send));
  }
  return cmd;
}

}  // namespace sn

/*
 * Prints each completion candidate for the invocation's arguments on its own line, using the whole
 * tree's root.
 */
#include "cmd/root/shell_completion.h"

#include <string>

#include "cli/complete.h"

namespace sn {

cli::Outcome RunShellCompletion(const cli::Invocation& inv) {
  for (const std::string& candidate : cli::Complete(inv.chain.root(), inv.args)) {
    inv.streams.out << candidate << "\n";
  }
  return cli::Outcome::Done();
}

}  // namespace sn

/*
 * Writes the man pages of the whole tree, from the invocation's root, into the directory given
 * first.
 */
#include "cmd/root/man_pages.h"

#include "cli/man.h"
#include "sn/version.h"

namespace sn {

cli::Outcome RunManPages(const cli::Invocation& inv) {
  const cli::ManOptions options{.source = "sn " SN_VERSION};
  return cli::OutcomeOf(cli::WriteManTree(cli::Chain(inv.chain.root()), inv.args.at(0), options));
}

}  // namespace sn

// Manual pages (roff, man(7) macros) for a command tree, one per available
// command: a third renderer over the same tree and flag listings as help and
// Markdown. "tool fruit apple" becomes tool-fruit-apple(1).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "base/result.h"
#include "cli/command.h"

namespace cli {

struct ManOptions {
  std::string section = "1";
  std::string source;                    // footer, such as "tool 1.2.0"
  std::string manual = "User Commands";  // header
  std::string date;                      // footer; empty keeps pages reproducible
  // On the root's page, after its options and before SEE ALSO, in this order
  // (ENVIRONMENT, FILES, EXIT STATUS, EXAMPLES, ...).
  std::vector<ManSection> root_sections;
};

// "tool fruit apple" gives "tool-fruit-apple".
std::string ManPageName(const Chain& chain);

// One page: NAME, SYNOPSIS, DESCRIPTION, COMMANDS (its available
// sub-commands), OPTIONS (a text flag with allowed values shows them as
// --name=a|b; a required flag says so), the command's man_sections, EXAMPLES, SEE ALSO; the root's
// page adds options.root_sections after its own.
void WriteManPage(const Chain& chain, std::ostream& out, const ManOptions& options);

// Writes "<name>.<section>" for the chain's command and each of its available
// descendants into dir, which must exist. Stops at the first page that cannot
// be written and fails with its error; pages written before it stay.
[[nodiscard]] sn::Status WriteManTree(const Chain& chain, const std::string& dir,
                                      const ManOptions& options);

}  // namespace cli

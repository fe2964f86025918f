#include "cmd/tools/shell_completion.h"

#include <string>

#include "cli/complete.h"

namespace sn {
namespace {

// A description on one line without tabs, which separate it from its candidate.
std::string Plain(std::string text) {
  for (char& c : text) {
    if (c == '\t' || c == '\n') c = ' ';
  }
  return text;
}

}  // namespace

cli::Outcome RunShellCompletion(const cli::Invocation& inv) {
  for (const cli::Candidate& candidate : cli::Complete(inv.chain.root(), inv.args)) {
    inv.streams.out << candidate.text;
    if (!candidate.description.empty()) inv.streams.out << '\t' << Plain(candidate.description);
    inv.streams.out << '\n';
  }
  return cli::Outcome::Done();
}

}  // namespace sn

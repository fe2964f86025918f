// The command line over the real command tree: finding the command, parsing
// its flags, help and errors. Handlers and hooks are swapped for stand-ins
// before anything runs, so no request is made and nothing ends the process.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cmd/root_command.h"

namespace {

constexpr std::size_t kMaxArgs = 48;

int handled = 0;

// Every runnable command gets a handler that only reads its values back, and
// the hooks that would load the configuration are removed.
void Neuter(cli::Command& cmd) {
  cmd.persistent_pre_run = nullptr;
  cmd.on_initialize = nullptr;
  if (cmd.Runnable()) {
    cmd.run = [](const cli::Invocation& inv) {
      std::size_t seen = inv.args.size();
      for (const cli::Flag* flag : inv.chain.LocalFlagsListed()) {
        if (const std::string* text = inv.flags.Text(flag->name)) seen += text->size();
      }
      handled += static_cast<int>(seen & 1) + 1;
      return cli::Outcome::Done();
    };
  }
  for (cli::Command& child : cmd.children) Neuter(child);
}

// The input is the argument list, each argument ended by a NUL byte.
cli::Args Split(const std::uint8_t* data, std::size_t size) {
  cli::Args args;
  std::string current;
  for (std::size_t i = 0; i < size && args.size() < kMaxArgs; ++i) {
    if (data[i] == 0) {
      args.push_back(std::move(current));
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (!current.empty() && args.size() < kMaxArgs) args.push_back(std::move(current));
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const cli::Args args = Split(data, size);
  static const cli::Command root = [] {
    cli::Command tree = sn::NewRootCommand(
        [](const sn::ApiCall&, const cli::Invocation&) { return cli::Outcome::Done(); });
    Neuter(tree);
    return tree;
  }();
  std::ostringstream out, err;
  const int before = handled;
  const cli::Outcome outcome = cli::Execute(root, args, {out, err});
  if (outcome.status() != 0) {
    // An error comes back whole, for the top of the program to write; the
    // framework writes nothing of it itself.
    if (outcome.message().rfind("Error: ", 0) != 0 || !out.str().empty() || !err.str().empty()) {
      std::abort();
    }
  } else {
    // Success is help, or the handler ran, and never an error message.
    if (!err.str().empty()) std::abort();
    if (out.str().empty() == (handled == before)) std::abort();
  }
  return 0;
}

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
#include "cmd/root/root.h"

namespace {

constexpr std::size_t kMaxArgs = 48;

int handled = 0;

// Every runnable command gets a handler that only reads its flags back.
void Neuter(cli::Command& cmd) {
  const bool runnable = cmd.Runnable();
  cmd.run_e = nullptr;
  cmd.persistent_pre_run = nullptr;
  cmd.on_initialize = nullptr;
  cmd.run = nullptr;
  if (runnable) {
    cmd.run = [](cli::Command& self, const cli::Args& args) {
      std::size_t seen = args.size();
      for (const cli::Flag* flag : self.LocalFlagsListed()) seen += flag->value.size();
      for (const cli::Flag* flag : self.InheritedFlagsListed()) seen += flag->value.size();
      handled += static_cast<int>(seen & 1) + 1;
    };
  }
  for (const auto& child : cmd.children()) Neuter(*child);
}

void ResetFlag(cli::Flag& flag) {
  flag.value = flag.default_value;
  flag.changed = false;
  if (flag.bound_text) *flag.bound_text = flag.value;
  if (flag.bound_bool) *flag.bound_bool = flag.value == "true";
}

// Puts every flag back to its default, as a fresh tree would have it
// (building one for each input is slow).
void Reset(cli::Command& cmd) {
  for (cli::FlagSet* set : {&cmd.flags(), &cmd.persistent_flags()}) {
    for (const cli::Flag* flag : set->InDefinitionOrder()) ResetFlag(const_cast<cli::Flag&>(*flag));
  }
  if (cli::Flag* help = cmd.LookupFlag("help")) ResetFlag(*help);
  for (const auto& child : cmd.children()) Reset(*child);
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
  static const auto root = [] {
    auto tree = sn::NewRootCommand();
    Neuter(*tree);
    return tree;
  }();
  Reset(*root);
  std::ostringstream out, err;
  const int before = handled;
  const bool ok = cli::Execute(*root, args, {out, err});
  if (!ok) {
    // A reported error says so on the error stream and nowhere else.
    if (err.str().rfind("Error: ", 0) != 0 || !out.str().empty()) std::abort();
  } else {
    // Success is help, or the handler ran, and never an error message.
    if (!err.str().empty()) std::abort();
    if (out.str().empty() == (handled == before)) std::abort();
  }
  return 0;
}

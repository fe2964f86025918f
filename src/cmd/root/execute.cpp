/*
 * Execute wires the process descriptors to streams and a RunState, which gets the environment's
 * settings. It builds the root command and then runs either a tool found in the arguments or the
 * command tree. Any failure message is logged, and the outcome becomes an exit status after the
 * standard output writes are checked.
 */
#include "cmd/root/execute.h"

#include <unistd.h>

#include <iostream>

#include "cli/command.h"
#include "cmd/root/descriptor_input.h"
#include "cmd/root/environment.h"
#include "cmd/root/log.h"
#include "cmd/root/output_check.h"
#include "cmd/root/root.h"
#include "cmd/root/run.h"
#include "cmd/root/terminal.h"
#include "cmd/root/tools.h"
#include "lib/io/output_buffer.h"
#include "lib/text/terminal.h"

namespace sn {

int Execute(int argc, char** argv) {
  // Read a byte at a time: what follows the prompt's answer stays for the shell.
  DescriptorInput input_buffer(STDIN_FILENO);
  std::istream input(&input_buffer);
  OutputBuffer output_buffer(STDOUT_FILENO);
  std::ostream output(&output_buffer);
  const Terminal terminal{input, output, std::cerr};
  RunState state(terminal, ReadEnvironmentSettings());
  // Skips argv[0], the program name; argc 0 gives an empty range.
  const cli::Args args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Only groups named among args get their leaves built.
  cli::Command root = NewRootCommand(
      [&state](const ApiCall& call, const cli::Invocation& inv) { return state.Send(call, inv); },
      GroupsReachedBy(args));
  // Both hooks capture state by reference; root is declared later, so it is destroyed first.
  root.on_initialize = [&state](const cli::Invocation& inv) { return state.Initialize(inv); };
  root.persistent_pre_run = [&state](const cli::Invocation& inv) {
    return state.ApplyRefreshTokenOverride(inv);
  };

  const cli::Streams streams{terminal.out, terminal.err, TerminalSafe};
  const ToolRecord* tool = FindTool(args);
  // A tool gets the root's initialize hook along with the tree and arguments.
  const cli::Outcome outcome = tool ? RunTool(*tool, root, args, streams, root.on_initialize)
                                    : cli::Execute(root, args, streams);
  if (outcome.kind() == cli::Outcome::Kind::kFailed && !outcome.message().empty()) {
    LogLines(terminal.out, terminal.err, outcome.message());
  }
  // CheckOutput flushes and may turn a zero status into 1 after a write error.
  return CheckOutput(terminal.out, output_buffer, terminal.err, outcome.status());
}

}  // namespace sn

/*
 * Joins the process to the command tree. It wraps the standard descriptors in streams, reads the
 * environment into a RunState, and builds the root command whose callbacks all go through that
 * state. It then runs either a matching tool or the whole tree. Afterwards it reports a failed
 * outcome, checks that standard output was written, and turns the result into the exit status.
 */
#include "cmd/app/app.h"

#include <unistd.h>

#include <functional>
#include <iostream>
#include <utility>

#include "cli/command.h"
#include "cmd/app/descriptor_input.h"
#include "cmd/app/environment.h"
#include "cmd/app/log.h"
#include "cmd/app/output_check.h"
#include "cmd/app/process_streams.h"
#include "cmd/app/run_state.h"
#include "cmd/batch/batch_command.h"
#include "cmd/root_command.h"
#include "cmd/tools/tools.h"
#include "lib/config/test_pause.h"
#include "lib/io/output_buffer.h"
#include "lib/text/terminal.h"

namespace sn {

int RunApp(int argc, char** argv) {
  // Read a byte at a time: what follows the prompt's answer stays for the shell.
  DescriptorInput input_buffer(STDIN_FILENO);
  std::istream input(&input_buffer);
  OutputBuffer output_buffer(STDOUT_FILENO);
  std::ostream output(&output_buffer);
  // Notes go to standard output only on a terminal. Otherwise they go to standard error, so piped
  // output carries data alone.
  const bool out_is_terminal = ::isatty(STDOUT_FILENO) == 1;
  const ProcessStreams process{.in = input,
                               .out = output,
                               .err = std::cerr,
                               .notes = out_is_terminal ? output : std::cerr,
                               .notes_fd = out_is_terminal ? STDOUT_FILENO : STDERR_FILENO,
                               .guard_terminal_output = out_is_terminal
                                                            ? std::function<void()>([&] {
                                                                output.flush();
                                                                output_buffer.GuardTerminal();
                                                              })
                                                            : nullptr};
  EnvironmentSettings env = ReadEnvironmentSettings();
  SetTestPause(env.test_pause);
  RunState state(process, std::move(env));
  // argv[0] is skipped. With argc of 0 the range is empty rather than out of bounds.
  const cli::Args args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Every callback captures state by reference. state is declared before root and is destroyed
  // after it, so the callbacks never outlive it.
  cli::Command root = NewRootCommand(
      [&state](const ApiCall& call, const cli::Invocation& inv) { return state.Send(call, inv); },
      GroupsReachedBy(args));
  root.Add(NewBatchCommand([&state](const cli::Invocation& inv, const ClientWork& work) {
    return state.WithClient(inv, work);
  }));
  // The batch command's manual section is added to the root's man_sections.
  root.man_sections.push_back(BatchManSection());
  root.on_initialize = [&state](const cli::Invocation& inv) { return state.Initialize(inv); };
  root.persistent_pre_run = [&state](const cli::Invocation& inv) {
    return state.ApplyRefreshTokenOverride(inv);
  };

  const cli::Streams streams{process.out, process.err, TerminalSafe};
  // A tool matched by the arguments runs in place of the tree, with the root and its on_initialize
  // handed to it.
  const ToolRecord* tool = FindTool(args);
  const cli::Outcome outcome = tool ? RunTool(*tool, root, args, streams, root.on_initialize)
                                    : cli::Execute(root, args, streams);
  // Only a failed outcome is reported here; both streams are passed to ReportFailure.
  if (outcome.kind() == cli::Outcome::Kind::kFailed) {
    ReportFailure(
        process.out, process.err,
        {.message = outcome.message(), .status = outcome.status(), .kind = outcome.error_kind()});
  }
  const Status written = CheckOutput(process.out, output_buffer);
  // A failed run has said why already, a write error included; standard
  // output is not written to again.
  if (written || outcome.status() != 0) return outcome.status();
  // This is reached only when the run succeeded but writing standard output failed. The message
  // goes to standard error, and ReportFailure's result becomes the exit status.
  return ReportFailure(process.err, process.err, written.error());
}

}  // namespace sn

/*
 * Execute turns one command line into an Outcome: FindCommand picks the command chain, ParseFlags
 * reads its flags, and then help, the hooks, the required-flag check and the command's run follow
 * in that order, each able to stop the rest. Help and usage errors are rendered here through
 * Settle, ShowHelp and ErrorWithUsage. Other failures come back as Outcome values for the caller
 * to report; nothing here prints an error.
 */
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/help.h"
#include "cli/parse.h"
#include "cli/suggest.h"

namespace cli {
namespace {

// Help counts as success, so it exits with status 0; the flush makes sure the text is written out
// before the outcome is returned.
Outcome ShowHelp(const Chain& chain, Streams streams) {
  streams.out << HelpText(chain);
  streams.out.flush();
  return Outcome::Done(0);
}

// Every command-line error exits with status 1 and kind kCommandLine, with the text returned in
// the report rather than printed.
Outcome CommandLineError(std::string report) {
  return Outcome::Failed(std::move(report), 1, sn::ErrorKind::kCommandLine);
}

Outcome ErrorWithUsage(const Chain& chain, const std::string& message, Streams streams) {
  // The message goes through streams.Shown before it is embedded; the usage of the chain's command
  // follows the error line.
  return CommandLineError("Error: " + streams.Shown(message) + "\n" + UsageText(chain) + "\n");
}

// A command with sub-commands takes no words of its own: a word that names none
// of them is a mistyped command, at the root as in a group.
Outcome UnknownCommand(const Chain& chain, const std::string& word, Streams streams) {
  std::string report =
      "Error: unknown command \"" + streams.Shown(word) + "\" for \"" + chain.Path() + "\"";
  const std::vector<std::string> suggestions = SuggestCommands(chain.command(), word);
  if (!suggestions.empty()) {
    report += "\n\nDid you mean this?\n";
    for (const std::string& name : suggestions) report += "\t" + name + "\n";
  }
  return CommandLineError(report + "\nRun '" + chain.Path() + " --help' for usage.\n");
}

// What the framework does with an outcome it is asked to show or to complete;
// the rest is the caller's to report.
Outcome Settle(const Chain& chain, Outcome outcome, Streams streams) {
  switch (outcome.kind()) {
    case Outcome::Kind::kHelp:
      return ShowHelp(chain, streams);
    case Outcome::Kind::kError:
      return ErrorWithUsage(chain, outcome.message(), streams);
    case Outcome::Kind::kDone:
    case Outcome::Kind::kFailed:
      break;
  }
  return outcome;
}

// Walks from the deepest command back toward the root, so a sub-command's persistent_pre_run
// replaces an ancestor's, and at most one of them is chosen.
const Handler* NearestPersistentPreRun(const Chain& chain) {
  const std::vector<const Command*>& commands = chain.commands();
  for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
    if ((*it)->persistent_pre_run) return &(*it)->persistent_pre_run;
  }
  return nullptr;
}

sn::Status CheckRequiredFlags(const Command& cmd, const FlagValues& values) {
  std::string names;
  // Only the command's own flags are checked, in definition order. With required "a" and "b" both
  // unset, the message is: required flag(s) "a", "b" not set.
  for (const Flag& flag : cmd.flags.InDefinitionOrder()) {
    if (!flag.required || values.Changed(flag.name)) continue;
    if (!names.empty()) names += ", ";
    names += "\"" + flag.name + "\"";
  }
  if (names.empty()) return sn::Success();
  return sn::Error{"required flag(s) " + names + " not set"};
}

}  // namespace

Outcome Execute(const Command& root, const Args& args, Streams streams) {
  const Found found = FindCommand(root, args);
  const Chain& chain = found.chain;
  const Command& cmd = chain.command();
  // Only a command with sub-commands rejects a stray word.
  if (!cmd.children.empty() && found.stray_word) {
    return UnknownCommand(chain, *found.stray_word, streams);
  }
  const sn::Result<Parsed> parsed = ParseFlags(chain, found.rest);
  if (!parsed) return ErrorWithUsage(chain, parsed.error().message, streams);
  // Help is decided before any hook or required-flag check, so "--help" works even when required
  // flags are missing.
  if (parsed->values.Bool("help").value_or(false) || !cmd.Runnable()) {
    return ShowHelp(chain, streams);
  }

  const Invocation invocation{
      .chain = chain, .flags = parsed->values, .args = parsed->positional, .streams = streams};
  // The root's on_initialize runs first, then the nearest persistent pre-run. A null pointer or
  // empty handler is skipped, and the first outcome that does not proceed ends the call.
  for (const Handler* hook : {&root.on_initialize, NearestPersistentPreRun(chain)}) {
    if (!hook || !*hook) continue;
    Outcome outcome = (*hook)(invocation);
    if (!outcome.proceeds()) return Settle(chain, std::move(outcome), streams);
  }
  // Required flags are checked only after the hooks have run.
  if (const sn::Status given = CheckRequiredFlags(cmd, parsed->values); !given) {
    return ErrorWithUsage(chain, given.error().message, streams);
  }
  return Settle(chain, cmd.run(invocation), streams);
}

}  // namespace cli

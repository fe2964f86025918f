#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/help.h"
#include "cli/parse.h"
#include "cli/suggest.h"

namespace cli {
namespace {

Outcome ShowHelp(const Chain& chain, Streams streams) {
  streams.out << HelpText(chain);
  streams.out.flush();
  return Outcome::Done(0);
}

Outcome ReportWithUsage(const Chain& chain, const std::string& message, Streams streams) {
  streams.err << "Error: " << streams.Shown(message) << "\n" << UsageText(chain) << "\n";
  streams.err.flush();
  return Outcome::Done(1);
}

// The root only dispatches: a word it does not know is a mistyped command.
Outcome ReportUnknownCommand(const Chain& chain, const std::string& word, Streams streams) {
  std::string message =
      "unknown command \"" + streams.Shown(word) + "\" for \"" + chain.Path() + "\"";
  const std::vector<std::string> suggestions = SuggestCommands(chain.command(), word);
  if (!suggestions.empty()) {
    message += "\n\nDid you mean this?\n";
    for (const std::string& name : suggestions) message += "\t" + name + "\n";
  }
  streams.err << "Error: " << message << "\n"
              << "Run '" << chain.Path() << " --help' for usage.\n";
  streams.err.flush();
  return Outcome::Done(1);
}

// What the framework does with an outcome it is asked to show; the rest is
// the caller's to report.
Outcome Settle(const Chain& chain, Outcome outcome, Streams streams) {
  switch (outcome.kind()) {
    case Outcome::Kind::kHelp:
      return ShowHelp(chain, streams);
    case Outcome::Kind::kError:
      return ReportWithUsage(chain, outcome.message(), streams);
    case Outcome::Kind::kDone:
    case Outcome::Kind::kFailed:
      break;
  }
  return outcome;
}

const Handler* NearestPersistentPreRun(const Chain& chain) {
  const std::vector<const Command*>& commands = chain.commands();
  for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
    if ((*it)->persistent_pre_run) return &(*it)->persistent_pre_run;
  }
  return nullptr;
}

sn::Status CheckRequiredFlags(const Command& cmd, const FlagValues& values) {
  std::string names;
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
  if (!chain.parent() && !cmd.children.empty() && found.stray_word) {
    return ReportUnknownCommand(chain, *found.stray_word, streams);
  }
  const sn::Result<Parsed> parsed = ParseFlags(chain, found.rest);
  if (!parsed) return ReportWithUsage(chain, parsed.error().message, streams);
  if (parsed->values.Bool("help").value_or(false) || !cmd.Runnable()) {
    return ShowHelp(chain, streams);
  }

  const Invocation invocation{
      .chain = chain, .flags = parsed->values, .args = parsed->positional, .streams = streams};
  for (const Handler* hook : {&root.on_initialize, NearestPersistentPreRun(chain)}) {
    if (!hook || !*hook) continue;
    Outcome outcome = (*hook)(invocation);
    if (!outcome.proceeds()) return Settle(chain, std::move(outcome), streams);
  }
  if (const sn::Status given = CheckRequiredFlags(cmd, parsed->values); !given) {
    return ReportWithUsage(chain, given.error().message, streams);
  }
  return Settle(chain, cmd.run(invocation), streams);
}

}  // namespace cli

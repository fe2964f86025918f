// The command tree of the command-line framework: nested commands as records
// with local and persistent (inherited) flags, hooks and handlers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/flags.h"

namespace cli {

using Args = std::vector<std::string>;
class Command;

// A handler that cannot fail, and one that returns an error message.
using Run = std::function<void(Command&, const Args&)>;
using RunE = std::function<std::optional<std::string>(Command&, const Args&)>;
using Hook = std::function<void()>;

class Command {
 public:
  std::string use;      // the name is the word before the first blank
  std::string short_help;
  std::string long_help;
  std::string example;
  bool hidden = false;
  Run run;
  RunE run_e;
  // Runs before the handler of this command and of every descendant that has none.
  Run persistent_pre_run;
  // Root only: runs once before any hook or handler, never for help displays.
  Hook on_initialize;

  Command() = default;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  Command& AddCommand(std::unique_ptr<Command> child);

  FlagSet& flags() { return flags_; }
  const FlagSet& flags() const { return flags_; }
  FlagSet& persistent_flags() { return persistent_flags_; }
  const FlagSet& persistent_flags() const { return persistent_flags_; }
  // Marks a local flag as required; a missing one stops the command before its handler.
  void MarkFlagRequired(std::string_view name);

  std::string Name() const;
  std::string CommandPath() const;
  std::string UseLine() const;
  Command* parent() const { return parent_; }
  Command& Root();
  const std::vector<std::unique_ptr<Command>>& children() const { return children_; }
  Command* FindChild(std::string_view name) const;
  std::vector<const Command*> SortedChildren() const;

  bool Runnable() const { return static_cast<bool>(run) || static_cast<bool>(run_e); }
  bool HasAvailableSubCommands() const;
  // Shown in listings and documentation: not hidden, and runnable or a parent of such.
  bool IsAvailable() const;

  // Local flags of this command, its own persistent ones included, plus --help.
  std::vector<const Flag*> LocalFlagsListed() const;
  // Persistent flags of the ancestors, sorted by name.
  std::vector<const Flag*> InheritedFlagsListed() const;
  // Looks a flag up among the local, own persistent and inherited flags.
  Flag* LookupFlag(std::string_view name);
  const Flag* LookupFlag(std::string_view name) const;
  Flag* LookupShorthand(char shorthand);

  std::string UsageString() const;
  std::string HelpString() const;

 private:
  FlagSet flags_;
  FlagSet persistent_flags_;
  std::vector<std::unique_ptr<Command>> children_;
  Command* parent_ = nullptr;
  const Flag& HelpFlag() const;
  Flag& HelpFlag() { return const_cast<Flag&>(std::as_const(*this).HelpFlag()); }

  // Its usage names the command, which is known only once use is set.
  mutable Flag help_flag_{.name = "help", .shorthand = 'h', .kind = FlagKind::kBool,
                         .default_value = "false", .value = "false"};
  friend class Parser;
};

struct Streams {
  std::ostream& out;
  std::ostream& err;
};

// Finds the command named by args, parses its flags, and runs it. Errors are
// written to streams.err behind "Error:"; help to streams.out. Returns false
// when an error was reported.
bool Execute(Command& root, const Args& args, Streams streams);

}  // namespace cli

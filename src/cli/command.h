// The command tree of the command-line framework: nested commands as plain
// values with local and persistent (inherited) flags, hooks and handlers.
// The tree is built once and only read afterwards; what one command line
// gives (the command reached, its flag values, its arguments) lives in an
// Invocation.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "cli/flags.h"

namespace cli {

using Args = std::vector<std::string>;

struct Streams {
  std::ostream& out;
  std::ostream& err;
  // Makes the user's own words safe to echo in an error message (a mistyped
  // command or flag may hold escape sequences); shown as typed when empty.
  std::function<std::string(std::string_view)> shown = {};

  std::string Shown(std::string_view text) const { return shown ? shown(text) : std::string(text); }
};

// What a handler or hook asks the framework to do next.
class [[nodiscard]] Outcome {
 public:
  enum class Kind {
    kDone,    // finished; the process ends with status()
    kHelp,    // show the command's help on the output stream, status 0
    kError,   // a wrong command line: the framework adds the usage and hands it back as kFailed
    kFailed,  // handed to the caller of Execute, unreported: the program reports it
  };

  static Outcome Done(int status = 0) { return Outcome(Kind::kDone, "", status); }
  static Outcome Help() { return Outcome(Kind::kHelp, "", 0); }
  static Outcome Error(std::string message) { return Outcome(Kind::kError, std::move(message), 1); }
  static Outcome Failed(std::string message, int status = 1,
                        sn::ErrorKind error_kind = sn::ErrorKind::kRun) {
    return Outcome(Kind::kFailed, std::move(message), status, error_kind);
  }

  Kind kind() const { return kind_; }
  int status() const { return status_; }
  const std::string& message() const { return message_; }
  // Of a Failed outcome: how the program is to report it.
  sn::ErrorKind error_kind() const { return error_kind_; }
  // Hooks return Done(0) to let the command line go on.
  bool proceeds() const { return kind_ == Kind::kDone && status_ == 0; }

 private:
  Outcome(Kind kind, std::string message, int status,
          sn::ErrorKind error_kind = sn::ErrorKind::kRun)
      : kind_(kind), status_(status), error_kind_(error_kind), message_(std::move(message)) {}
  Kind kind_;
  int status_;
  sn::ErrorKind error_kind_;
  std::string message_;
};

// The outcome of a step that reports failure as a status: its failure is
// handed to the program unreported (Failed, with its message and exit status),
// its success finishes (Done).
Outcome OutcomeOf(const sn::Status& status);

class Chain;
struct Invocation;

using Handler = std::function<Outcome(const Invocation&)>;

// A section of a manual page beyond those the tree gives, titled as written
// (the page upper-cases it): paragraphs split at blank lines, lines that start
// with two blanks kept as they are (examples), then tagged paragraphs, each a
// tag set in bold and its text.
struct ManSection {
  std::string title;
  std::string text;
  std::vector<std::pair<std::string, std::string>> items = {};
};

struct Command {
  std::string use;  // the name is the word before the first blank
  std::string short_help;
  std::string long_help;
  std::string example;
  bool hidden = false;
  Handler run;
  // Runs before the handler of this command and of every descendant that has none.
  Handler persistent_pre_run;
  // Root only: runs once before any hook or handler, never for help displays.
  Handler on_initialize;
  FlagSet flags;
  FlagSet persistent_flags;
  // On the command's manual page after its options.
  std::vector<ManSection> man_sections;
  std::vector<Command> children;

  // The reference lasts until the next child is added.
  Command& Add(Command child) { return children.emplace_back(std::move(child)); }

  std::string Name() const;
  bool Runnable() const { return static_cast<bool>(run); }
  const Command* FindChild(std::string_view name) const;
  std::vector<const Command*> SortedChildren() const;
  bool HasAvailableSubCommands() const;
  // Shown in listings and documentation: not hidden, and runnable or a parent of such.
  bool IsAvailable() const;
};

// A command together with the commands above it, root first. Paths, usage
// lines and flag lookups depend on the ancestors, which a command does not
// know by itself.
class Chain {
 public:
  explicit Chain(const Command& root);
  // The chain one level down, ending in child (a child of command()).
  Chain Child(const Command& child) const;

  const Command& command() const { return *commands_.back(); }
  const Command& root() const { return *commands_.front(); }
  // The command above command(), or nullptr at the root.
  const Command* parent() const;
  // The chain without its last command; only for a chain that has a parent.
  Chain Parent() const;
  const std::vector<const Command*>& commands() const { return commands_; }

  std::string Path() const;  // "tool fruit apple"
  std::string UseLine() const;

  // The framework's --help/-h, whose usage names the command.
  const Flag& HelpFlag() const { return help_flag_; }
  // Looks a flag up among the local, own persistent, inherited and help flags.
  const Flag* LookupFlag(std::string_view name) const;
  const Flag* LookupShorthand(char shorthand) const;
  // Local flags of the command, its own persistent ones included, plus --help.
  std::vector<const Flag*> LocalFlagsListed() const;
  // Persistent flags of the ancestors, sorted by name.
  std::vector<const Flag*> InheritedFlagsListed() const;
  // Every flag the command accepts, at its default value. The values point at
  // the tree's flags and at this chain's help flag, which must outlive them.
  FlagValues DefaultValues() const;

 private:
  explicit Chain(std::vector<const Command*> commands);
  std::vector<const Command*> commands_;
  Flag help_flag_;
};

// One command line, as a handler sees it.
struct Invocation {
  const Chain& chain;
  const FlagValues& flags;
  const Args& args;  // positional arguments
  Streams streams;

  const Command& command() const { return chain.command(); }
};

// Finds the command named by args, parses its flags, and runs it. Help goes to
// streams.out. A wrong command line (the framework's own errors and a handler's
// or hook's Error) comes back as Failed with sn::ErrorKind::kCommandLine, its
// message the whole report: "Error: " and the message, then the usage or the
// pointer to it. Failed outcomes are returned unreported: the program reports them.
Outcome Execute(const Command& root, const Args& args, Streams streams);

}  // namespace cli

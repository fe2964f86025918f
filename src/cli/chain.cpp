/*
 * Implements Chain, the list of commands from the root down to one command, through which paths,
 * usage lines and flags are resolved. A chain holds pointers into the tree and its own --help
 * flag, whose usage names the last command, so the tree must outlive every chain. Child and Parent
 * build new chains by copying the pointer list. Flag lookups walk the list from the command up to
 * the root.
 */
#include <algorithm>

#include "cli/command.h"

namespace cli {
namespace {

// It is used with stable_sort, so flags with equal names keep their definition order.
bool ByFlagName(const Flag* a, const Flag* b) { return a->name < b->name; }

void AppendAll(const FlagSet& set, std::vector<const Flag*>& out) {
  for (const Flag& flag : set.InDefinitionOrder()) out.push_back(&flag);
}

}  // namespace

Chain::Chain(const Command& root) : Chain(std::vector<const Command*>{&root}) {}

// help_flag_ can read commands_ because commands_ is declared first and therefore initialised
// first.
Chain::Chain(std::vector<const Command*> commands)
    : commands_(std::move(commands)),
      help_flag_{.name = "help",
                 .shorthand = 'h',
                 .kind = FlagKind::kBool,
                 .usage = "help for " + commands_.back()->Name()} {}

Chain Chain::Child(const Command& child) const {
  std::vector<const Command*> commands = commands_;
  commands.push_back(&child);
  return Chain(std::move(commands));
}

const Command* Chain::parent() const {
  return commands_.size() > 1 ? commands_[commands_.size() - 2] : nullptr;
}

Chain Chain::Parent() const {
  // Called on a root chain, this would drop its only command.
  return Chain(std::vector<const Command*>(commands_.begin(), commands_.end() - 1));
}

std::string Chain::Path() const {
  std::string path;
  for (const Command* cmd : commands_) path += (path.empty() ? "" : " ") + cmd->Name();
  return path;
}

std::string Chain::UseLine() const {
  // Under "tool fruit", a use of "apple [name]" becomes "tool fruit apple [name] [flags]".
  // "[flags]" is added only when the use lacks it.
  std::string line = parent() ? Parent().Path() + " " + command().use : command().use;
  if (line.find("[flags]") == std::string::npos) line += " [flags]";
  return line;
}

// The help flag comes first, then the command's own flags, then persistent
// flags from the command up to the root: the nearest declaration of a name wins.
const Flag* Chain::LookupFlag(std::string_view name) const {
  if (name == help_flag_.name) return &help_flag_;
  if (const Flag* flag = command().flags.Find(name)) return flag;
  // The walk starts at the command itself, so its own persistent flags beat those of its
  // ancestors.
  for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
    if (const Flag* flag = (*it)->persistent_flags.Find(name)) return flag;
  }
  return nullptr;
}

const Flag* Chain::LookupShorthand(char shorthand) const {
  if (shorthand == help_flag_.shorthand) return &help_flag_;
  if (const Flag* flag = command().flags.FindShorthand(shorthand)) return flag;
  for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
    if (const Flag* flag = (*it)->persistent_flags.FindShorthand(shorthand)) return flag;
  }
  return nullptr;
}

std::vector<const Flag*> Chain::LocalFlagsListed() const {
  std::vector<const Flag*> result;
  AppendAll(command().flags, result);
  AppendAll(command().persistent_flags, result);
  // Help is appended last, so without sorting it ends the listing.
  result.push_back(&help_flag_);
  if (command().flags.sort()) std::stable_sort(result.begin(), result.end(), ByFlagName);
  return result;
}

std::vector<const Flag*> Chain::InheritedFlagsListed() const {
  std::vector<const Flag*> result;
  // Skipping the command itself keeps its own persistent flags out, because LocalFlagsListed
  // already lists them.
  for (auto it = commands_.rbegin() + 1; it != commands_.rend(); ++it) {
    AppendAll((*it)->persistent_flags, result);
  }
  std::stable_sort(result.begin(), result.end(), ByFlagName);
  return result;
}

// Declared in lookup order, so that a name the parser resolves with
// LookupFlag sets the same flag here.
FlagValues Chain::DefaultValues() const {
  FlagValues values;
  values.Declare(help_flag_);
  for (const Flag& flag : command().flags.InDefinitionOrder()) values.Declare(flag);
  for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
    for (const Flag& flag : (*it)->persistent_flags.InDefinitionOrder()) values.Declare(flag);
  }
  return values;
}

}  // namespace cli

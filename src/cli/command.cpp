#include "cli/command.h"

#include <algorithm>

namespace cli {
namespace {

constexpr std::size_t kMinNamePadding = 11;

std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t' ||
                           text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

Command& Command::AddCommand(std::unique_ptr<Command> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

void Command::MarkFlagRequired(std::string_view name) {
  if (Flag* flag = flags_.Find(name)) flag->required = true;
}

std::string Command::Name() const { return use.substr(0, use.find(' ')); }

std::string Command::CommandPath() const {
  return parent_ ? parent_->CommandPath() + " " + Name() : Name();
}

std::string Command::UseLine() const {
  std::string line = parent_ ? parent_->CommandPath() + " " + use : use;
  if (line.find("[flags]") == std::string::npos) line += " [flags]";
  return line;
}

Command& Command::Root() { return parent_ ? parent_->Root() : *this; }

Command* Command::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->Name() == name) return child.get();
  }
  return nullptr;
}

std::vector<const Command*> Command::SortedChildren() const {
  std::vector<const Command*> result;
  for (const auto& child : children_) result.push_back(child.get());
  std::stable_sort(result.begin(), result.end(),
                   [](const Command* a, const Command* b) { return a->Name() < b->Name(); });
  return result;
}

bool Command::HasAvailableSubCommands() const {
  return std::any_of(children_.begin(), children_.end(),
                     [](const auto& child) { return child->IsAvailable(); });
}

bool Command::IsAvailable() const {
  return !hidden && (Runnable() || HasAvailableSubCommands());
}

std::vector<const Flag*> Command::LocalFlagsListed() const {
  std::vector<const Flag*> result = flags_.InDefinitionOrder();
  for (const Flag* flag : persistent_flags_.InDefinitionOrder()) result.push_back(flag);
  result.push_back(&HelpFlag());
  if (flags_.sort()) {
    std::stable_sort(result.begin(), result.end(),
                     [](const Flag* a, const Flag* b) { return a->name < b->name; });
  }
  return result;
}

std::vector<const Flag*> Command::InheritedFlagsListed() const {
  std::vector<const Flag*> result;
  for (const Command* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    for (const Flag* flag : ancestor->persistent_flags_.InDefinitionOrder()) result.push_back(flag);
  }
  std::stable_sort(result.begin(), result.end(),
                   [](const Flag* a, const Flag* b) { return a->name < b->name; });
  return result;
}

Flag* Command::LookupFlag(std::string_view name) {
  if (name == help_flag_.name) return &HelpFlag();
  if (Flag* flag = flags_.Find(name)) return flag;
  for (Command* cmd = this; cmd; cmd = cmd->parent_) {
    if (Flag* flag = cmd->persistent_flags_.Find(name)) return flag;
  }
  return nullptr;
}

const Flag* Command::LookupFlag(std::string_view name) const {
  return const_cast<Command*>(this)->LookupFlag(name);
}

Flag* Command::LookupShorthand(char shorthand) {
  if (shorthand == help_flag_.shorthand) return &HelpFlag();
  if (Flag* flag = flags_.FindShorthand(shorthand)) return flag;
  for (Command* cmd = this; cmd; cmd = cmd->parent_) {
    if (Flag* flag = cmd->persistent_flags_.FindShorthand(shorthand)) return flag;
  }
  return nullptr;
}

const Flag& Command::HelpFlag() const {
  help_flag_.usage = "help for " + Name();
  return help_flag_;
}

std::string Command::UsageString() const {
  std::string out = "Usage:";
  if (Runnable()) out += "\n  " + UseLine();
  const bool has_subcommands = HasAvailableSubCommands();
  if (has_subcommands) out += "\n  " + CommandPath() + " [command]";
  if (!example.empty()) out += "\n\nExamples:\n" + example;
  if (has_subcommands) {
    std::size_t padding = kMinNamePadding;
    for (const Command* child : SortedChildren()) {
      if (child->IsAvailable()) padding = std::max(padding, child->Name().size());
    }
    out += "\n\nAvailable Commands:";
    for (const Command* child : SortedChildren()) {
      if (!child->IsAvailable()) continue;
      std::string name = child->Name();
      name.resize(padding, ' ');
      out += "\n  " + name + " " + child->short_help;
    }
  }
  out += "\n\nFlags:\n" + TrimRight(FormatFlagUsages(LocalFlagsListed()));
  const std::vector<const Flag*> inherited = InheritedFlagsListed();
  if (!inherited.empty()) out += "\n\nGlobal Flags:\n" + TrimRight(FormatFlagUsages(inherited));
  if (has_subcommands) {
    out += "\n\nUse \"" + CommandPath() + " [command] --help\" for more information about a command.";
  }
  out += "\n";
  return out;
}

std::string Command::HelpString() const {
  std::string out;
  const std::string& text = long_help.empty() ? short_help : long_help;
  if (!text.empty()) out += TrimRight(text) + "\n\n";
  if (Runnable() || !children_.empty()) out += UsageString();
  return out;
}

}  // namespace cli

/*
 * UsageText builds the usage block from the chain, in this order: use lines, examples, available
 * sub-commands, local flags, global flags and a closing hint. HelpText puts the command's
 * description in front of it.
 */
#include "cli/help.h"

#include <algorithm>

namespace cli {
namespace {

// Names are padded to at least 11 characters, and one longer name widens the column for every row.
// For example, with "add" and "remove-all-items" (16), both names are padded to 16.
constexpr std::size_t kMinNamePadding = 11;

std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\t' ||
                           text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

std::string AvailableCommands(const Command& cmd) {
  std::vector<const Command*> listed = cmd.SortedChildren();
  // Unavailable commands are dropped before the width is measured, so they never widen the column.
  std::erase_if(listed, [](const Command* child) { return !child->IsAvailable(); });
  std::size_t padding = kMinNamePadding;
  for (const Command* child : listed) padding = std::max(padding, child->Name().size());
  std::string out = "\n\nAvailable Commands:";
  for (const Command* child : listed) {
    std::string name = child->Name();
    name.resize(padding, ' ');
    out += "\n  " + name + " " + child->short_help;
  }
  return out;
}

}  // namespace

std::string UsageText(const Chain& chain) {
  const Command& cmd = chain.command();
  std::string out = "Usage:";
  if (cmd.Runnable()) out += "\n  " + chain.UseLine();
  const bool has_subcommands = cmd.HasAvailableSubCommands();
  if (has_subcommands) out += "\n  " + chain.Path() + " [command]";
  if (!cmd.example.empty()) out += "\n\nExamples:\n" + cmd.example;
  if (has_subcommands) out += AvailableCommands(cmd);
  // The Flags heading is written even when no local flag is shown; TrimRight removes the listing's
  // final newline.
  out += "\n\nFlags:\n" + TrimRight(FormatFlagUsages(ShownFlags(chain.LocalFlagsListed())));
  const std::vector<const Flag*> inherited = ShownFlags(chain.InheritedFlagsListed());
  if (!inherited.empty()) out += "\n\nGlobal Flags:\n" + TrimRight(FormatFlagUsages(inherited));
  if (has_subcommands) {
    out +=
        "\n\nUse \"" + chain.Path() + " [command] --help\" for more information about a command.";
  }
  out += "\n";
  return out;
}

std::string HelpText(const Chain& chain) {
  const Command& cmd = chain.command();
  std::string out;
  const std::string& text = cmd.long_help.empty() ? cmd.short_help : cmd.long_help;
  if (!text.empty()) out += TrimRight(text) + "\n\n";
  // A command that is neither runnable nor has children gets only its description.
  if (cmd.Runnable() || !cmd.children.empty()) out += UsageText(chain);
  return out;
}

}  // namespace cli

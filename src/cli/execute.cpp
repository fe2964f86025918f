#include <algorithm>
#include <cctype>
#include <optional>

#include "cli/command.h"
#include "cli/suggest.h"

namespace cli {
namespace {

bool IsFlagLike(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Whether a flag word takes the following word as its value, judged with the
// flags known at the current level of the descent (an unknown flag is assumed to).
bool ConsumesNextWord(Command& cmd, const std::string& arg) {
  if (arg.find('=') != std::string::npos) return false;
  if (arg.starts_with("--")) {
    const Flag* flag = cmd.LookupFlag(std::string_view(arg).substr(2));
    return !flag || flag->kind == FlagKind::kText;
  }
  if (arg.size() != 2) return false;
  const Flag* flag = cmd.LookupShorthand(arg[1]);
  return !flag || flag->kind == FlagKind::kText;
}

struct Found {
  Command* command;
  Args rest;  // the arguments without the command words
  std::optional<std::string> stray_word;  // the first word that named no child
};

Found FindCommand(Command& root, const Args& args) {
  Command* cmd = &root;
  Args rest;
  std::optional<std::string> stray_word;
  bool descending = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (IsFlagLike(arg)) {
      rest.push_back(arg);
      if (ConsumesNextWord(*cmd, arg) && i + 1 < args.size()) rest.push_back(args[++i]);
      continue;
    }
    if (descending) {
      if (Command* child = cmd->FindChild(arg)) {
        cmd = child;
        continue;
      }
      descending = false;
      stray_word = arg;
    }
    rest.push_back(arg);
  }
  return {cmd, std::move(rest), std::move(stray_word)};
}

struct ParseResult {
  Args positional;
  std::string error;
};

std::string SetLongFlag(Command& cmd, const Args& words, std::size_t& i) {
  const std::string body = words[i].substr(2);
  const std::size_t eq = body.find('=');
  const std::string name = body.substr(0, eq);
  if (name.empty()) return "bad flag syntax: " + words[i];
  Flag* flag = cmd.LookupFlag(name);
  if (!flag) return "unknown flag: --" + name;
  if (eq != std::string::npos) return SetFlagValue(*flag, std::string_view(body).substr(eq + 1));
  if (flag->kind == FlagKind::kBool) return SetFlagValue(*flag, "true");
  if (i + 1 >= words.size()) return "flag needs an argument: --" + name;
  return SetFlagValue(*flag, words[++i]);
}

std::string SetShortFlags(Command& cmd, const Args& words, std::size_t& i) {
  const std::string& group = words[i];
  for (std::size_t j = 1; j < group.size(); ++j) {
    const char letter = group[j];
    Flag* flag = cmd.LookupShorthand(letter);
    if (!flag) {
      return std::string("unknown shorthand flag: '") + letter + "' in " + group;
    }
    const std::string_view after = std::string_view(group).substr(j + 1);
    if (flag->kind == FlagKind::kBool) {
      if (after.starts_with('=')) return SetFlagValue(*flag, after.substr(1));
      if (std::string error = SetFlagValue(*flag, "true"); !error.empty()) return error;
      continue;
    }
    if (!after.empty()) return SetFlagValue(*flag, after.starts_with('=') ? after.substr(1) : after);
    if (i + 1 >= words.size()) {
      return std::string("flag needs an argument: '") + letter + "' in " + group;
    }
    return SetFlagValue(*flag, words[++i]);
  }
  return "";
}

ParseResult ParseFlags(Command& cmd, const Args& words) {
  ParseResult result;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--") {
      result.positional.insert(result.positional.end(),
                               words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
      break;
    }
    std::string error;
    if (word.starts_with("--")) {
      error = SetLongFlag(cmd, words, i);
    } else if (IsFlagLike(word)) {
      error = SetShortFlags(cmd, words, i);
    } else {
      result.positional.push_back(word);
    }
    if (!error.empty()) {
      result.error = std::move(error);
      break;
    }
  }
  return result;
}

std::string MissingRequiredFlags(const Command& cmd) {
  std::string names;
  for (const Flag* flag : cmd.flags().InDefinitionOrder()) {
    if (!flag->required || flag->changed) continue;
    if (!names.empty()) names += ", ";
    names += "\"" + flag->name + "\"";
  }
  return names.empty() ? "" : "required flag(s) " + names + " not set";
}

void ReportWithUsage(const Command& cmd, const std::string& message, Streams streams) {
  streams.err << "Error: " << message << "\n" << cmd.UsageString() << "\n";
  streams.err.flush();
}

void RunPersistentPreRun(Command& cmd, const Args& positional) {
  for (Command* ancestor = &cmd; ancestor; ancestor = ancestor->parent()) {
    if (ancestor->persistent_pre_run) {
      ancestor->persistent_pre_run(cmd, positional);
      return;
    }
  }
}

}  // namespace

bool Execute(Command& root, const Args& args, Streams streams) {
  auto [cmd, words, stray_word] = FindCommand(root, args);

  // The root only dispatches: a word it does not know is a mistyped command.
  if (!cmd->parent() && !cmd->children().empty() && stray_word) {
    const std::string& word = *stray_word;
    std::string message = "unknown command \"" + word + "\" for \"" + cmd->CommandPath() + "\"";
    const std::vector<std::string> suggestions = SuggestCommands(*cmd, word);
    if (!suggestions.empty()) {
      message += "\n\nDid you mean this?\n";
      for (const std::string& name : suggestions) message += "\t" + name + "\n";
    }
    streams.err << "Error: " << message << "\n"
                << "Run '" << cmd->CommandPath() << " --help' for usage.\n";
    streams.err.flush();
    return false;
  }
  ParseResult parsed = ParseFlags(*cmd, words);
  if (!parsed.error.empty()) {
    ReportWithUsage(*cmd, parsed.error, streams);
    return false;
  }

  const Flag* help = cmd->LookupFlag("help");
  if ((help && help->value == "true") || !cmd->Runnable()) {
    streams.out << cmd->HelpString();
    streams.out.flush();
    return true;
  }

  if (root.on_initialize) root.on_initialize();
  RunPersistentPreRun(*cmd, parsed.positional);
  if (std::string missing = MissingRequiredFlags(*cmd); !missing.empty()) {
    ReportWithUsage(*cmd, missing, streams);
    return false;
  }
  if (cmd->run_e) {
    if (std::optional<std::string> error = cmd->run_e(*cmd, parsed.positional)) {
      ReportWithUsage(*cmd, *error, streams);
      return false;
    }
    return true;
  }
  cmd->run(*cmd, parsed.positional);
  return true;
}

}  // namespace cli

// The hidden tools: commands for the shells, the build and the documentation,
// which appear in no help, page, listing or completion. Each is one row of
// Tools(); nothing else names them.
#pragma once

#include <span>
#include <string_view>

#include "cli/command.h"

namespace sn {

// How a tool is called and how it reads what follows its name.
enum class ToolInput {
  // A hidden command of the tree, found like any other (global flags may come
  // first), with flags of its own, --help and usage errors. The tree's start-up
  // hook runs before its handler, as before any command's.
  kCommand,
  // Called by the first word of the command line; every word after it reaches
  // the tool as typed.
  kWords,
  // Called by the first word of the command line when exactly one word follows,
  // which is the tool's argument.
  kOneWord,
};

struct ToolRecord {
  std::string_view name;  // the word that calls it; a flag ("--name") calls it the same way
  ToolInput input = ToolInput::kWords;
  bool every_group = false;   // reads every command, so every group gets its leaves
  bool loads_config = false;  // runs the start-up hook (configuration, prompt) first
  cli::Outcome (*run)(const cli::Invocation&) = nullptr;  // none: only shows its help
  // For a kCommand tool: its help texts and its own flags.
  std::string_view short_help;
  std::string_view long_help;
  void (*add_flags)(cli::FlagSet&) = nullptr;
};

std::span<const ToolRecord> Tools();

// The tool that args call outside the tree, or nullptr when the tree is to
// read them (a kCommand tool among them).
const ToolRecord* FindTool(const cli::Args& args);

// Adds the hidden command of each kCommand tool to root.
void AddToolCommands(cli::Command& root);

// Runs a tool that FindTool found in args over the tree under root; start_up
// is the tree's start-up hook, run first when the tool loads the configuration.
cli::Outcome RunTool(const ToolRecord& tool, const cli::Command& root, const cli::Args& args,
                     cli::Streams streams, const cli::Handler& start_up);

}  // namespace sn

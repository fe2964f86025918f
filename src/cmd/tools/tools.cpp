/*
 * Holds the table of hidden tools and the three ways it is read. FindTool picks a kWords or
 * kOneWord tool from the raw command line, before the tree parses it. RunTool then runs that tool
 * with empty flags and the words after its name. AddToolCommands adds each kCommand tool to the
 * tree as a hidden command. Table order decides which row FindTool returns first.
 */
#include "cmd/tools/tools.h"

#include <stdexcept>
#include <string>

#include "cmd/tools/generate_docs.h"
#include "cmd/tools/man_pages.h"
#include "cmd/tools/shell_completion.h"
#include "cmd/tools/version.h"

namespace sn {
namespace {

// A kCommand row must set loads_config exactly when it sets run, or AddToolCommands throws;
// completion sets neither, so it only shows its help.
constexpr ToolRecord kTools[] = {
    {
        .name = "generate-docs",
        .input = ToolInput::kCommand,
        .every_group = true,
        .loads_config = true,
        .run = RunGenerateDocs,
        .short_help = "Generate markdown documentation for the Sonaris CLI application.",
        .long_help = "This command will generate documentation for the Sonaris CLI application "
                     "in Markdown format.",
        .add_flags = AddGenerateDocsFlags,
    },
    // The shells' scripts ask it for the candidates of the word under the cursor.
    {.name = "__complete", .input = ToolInput::kWords, .run = RunShellCompletion},
    // The build writes the man pages into the directory given.
    {.name = "__man", .input = ToolInput::kOneWord, .every_group = true, .run = RunManPages},
    // Accepted as scripts and bug reports expect it, though no help lists it.
    {.name = "--version", .input = ToolInput::kWords, .run = RunVersion},
    // A placeholder: it only shows its help.
    {
        .name = "completion",
        .input = ToolInput::kCommand,
        .short_help = "Generate the autocompletion script for the specified shell",
    },
};

bool CalledBy(const ToolRecord& tool, const cli::Args& args) {
  // Only the first word is compared, so a tool name that follows global flags is not found here.
  if (args.empty() || args.front() != tool.name) return false;
  switch (tool.input) {
    case ToolInput::kCommand:
      return false;
    case ToolInput::kWords:
      return true;
    case ToolInput::kOneWord:
      // Exactly the name and one argument; __man with no directory, or with two, yields nullptr
      // and goes to the tree.
      return args.size() == 2;
  }
  return false;
}

}  // namespace

std::span<const ToolRecord> Tools() { return kTools; }

const ToolRecord* FindTool(const cli::Args& args) {
  for (const ToolRecord& tool : kTools) {
    if (CalledBy(tool, args)) return &tool;
  }
  return nullptr;
}

void AddToolCommands(cli::Command& root) {
  for (const ToolRecord& tool : kTools) {
    if (tool.input != ToolInput::kCommand) continue;
    // The tree's start-up hook runs before every handler, and only then.
    if (tool.loads_config != (tool.run != nullptr)) {
      throw std::logic_error("the tool " + std::string(tool.name) +
                             " loads the configuration exactly when it has a handler");
    }
    cli::Command& cmd = root.Add({.use = std::string(tool.name),
                                  .short_help = std::string(tool.short_help),
                                  .long_help = std::string(tool.long_help),
                                  .hidden = true,
                                  .run = tool.run});
    if (tool.add_flags) tool.add_flags(cmd.flags);
  }
}

cli::Outcome RunTool(const ToolRecord& tool, const cli::Command& root, const cli::Args& args,
                     cli::Streams streams, const cli::Handler& start_up) {
  const cli::Chain chain(root);
  const cli::FlagValues no_flags;
  // Drops the tool's name, so the tool sees only what follows it; FindTool has already made sure
  // args is not empty.
  const cli::Args words(args.begin() + 1, args.end());
  const cli::Invocation inv{.chain = chain, .flags = no_flags, .args = words, .streams = streams};
  if (tool.loads_config && start_up) {
    // An outcome that does not proceed is returned unchanged, and the tool never runs.
    if (cli::Outcome started = start_up(inv); !started.proceeds()) return started;
  }
  // Every row that FindTool can return has a handler, so run is not null here.
  return tool.run(inv);
}

}  // namespace sn

/*
 * Builds the hidden generate-docs command with an output-dir text flag, short -o, and a run
 * function that does nothing itself.
 */
#include "cmd/root/generate_docs.h"

namespace sn {

std::unique_ptr<cli::Command> NewGenerateDocsCommand() {
  auto cmd = std::make_unique<cli::Command>();
  cmd->use = "generate-docs";
  cmd->short_help = "Generate markdown documentation for the Sonaris CLI application.";
  cmd->long_help = "This command will generate documentation for the Sonaris CLI application in Markdown format.";
  cmd->hidden = true;
  cmd->flags().AddText("output-dir", "", "Output directory for documentation", 'o');
  // Returns no message, so the command reports no error.
  cmd->run_e = [](cli::Command&, const cli::Args&) -> std::optional<std::string> { return std::nullopt; };
  return cmd;
}

}  // namespace sn

#include "cmd/root_command.h"

#include <string>

#include "cmd/search/search.h"
#include "cmd/tools/tools.h"

namespace sn {
namespace {

constexpr const char* kDeveloperApiUrl = "https://sonaris.io/features/developer-api";

std::string RootLongText() {
  return std::string(
             "\nEasily query the Sonaris API from the command line. Quickly lookup data on "
             "artists, tracks, albums, playlists, and more directly from your terminal. Most of "
             "the commands will require additional subcommands and flags.\n\nYou will need an "
             "active Sonaris API subscription. For more information or to sign up for an API "
             "trial, visit ") +
         kDeveloperApiUrl + ". For Sonaris API documentation, visit " + std::string(kApiDocUrl);
}

}  // namespace

cli::Command NewRootCommand(const CallSender& send, const GroupFilter& with_leaves) {
  cli::Command root{.use = "sn [command] [subcommand] [flags]",
                    .short_help = "The command line tool for the Sonaris API.",
                    .long_help = RootLongText()};
  root.persistent_flags.AddText(
      "refresh_token", "",
      "Sonaris API Refresh Token to use (overrides config file token; does not save)", 'r');
  root.persistent_flags.AddBool("debug", false,
                                "Display debug output in the console (default: false)", 'd');
  root.persistent_flags.AddBool(
      "verbose", false, "Show additional details only when displaying debug info (default: false)",
      'V');

  for (GroupRecord& group : CommandGroups()) {
    const bool reached = with_leaves(group.name);
    root.Add(NewGroupCommand(std::move(group), send, reached));
  }
  root.Add(NewLeafCommand(SearchCommand(), send));
  AddToolCommands(root);
  return root;
}

}  // namespace sn

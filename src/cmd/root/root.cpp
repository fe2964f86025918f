#include "cmd/root/root.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "cmd/albums/albums.h"
#include "cmd/artists/artists.h"
#include "cmd/brands/brands.h"
#include "cmd/charts/charts.h"
#include "cmd/cities/cities.h"
#include "cmd/curators/curators.h"
#include "cmd/genres/genres.h"
#include "cmd/playlists/playlists.h"
#include "cmd/radio/radio.h"
#include "cmd/root/config.h"
#include "cmd/root/generate_docs.h"
#include "cmd/search/search.h"
#include "cmd/tracks/tracks.h"
#include "lib/helpers/command_helpers.h"
#include "lib/helpers/truncate.h"
#include "lib/sonaris/settings.h"

namespace sn {
namespace {

constexpr const char* kDeveloperApiUrl = "https://sonaris.io/features/developer-api";

std::string RootLongText() {
  return std::string(
             "\nEasily query the Sonaris API from the command line. Quickly lookup data on artists, "
             "tracks, albums, playlists, and more directly from your terminal. Most of the commands "
             "will require additional subcommands and flags.\n\nYou will need an active Sonaris API "
             "subscription. For more information or to sign up for an API trial, visit ") +
         kDeveloperApiUrl + ". For Sonaris API documentation, visit " + std::string(kApiDocUrl);
}

// A refresh token given on the command line serves this run only.
void applyRefreshTokenOverride(cli::Command& cmd, const cli::Args&) {
  const cli::Flag* flag = cmd.LookupFlag("refresh_token");
  if (!flag || !flag->changed) return;
  ApiConfig.RefreshToken = flag->value;
  if (Debug) {
    std::printf("↳ Refresh token overridden by command line flag: %s\n",
                TruncateMiddle(flag->value).c_str());
  }
}

std::unique_ptr<cli::Command> NewCompletionPlaceholder() {
  auto cmd = std::make_unique<cli::Command>();
  cmd->use = "completion";
  cmd->short_help = "Generate the autocompletion script for the specified shell";
  cmd->hidden = true;
  return cmd;
}

}  // namespace

std::unique_ptr<cli::Command> NewRootCommand() {
  auto root = std::make_unique<cli::Command>();
  root->use = "sn [command] [subcommand] [flags]";
  root->short_help = "The command line tool for the Sonaris API.";
  root->long_help = RootLongText();

  cli::FlagSet& global = root->persistent_flags();
  global.AddText("refresh_token", "",
                 "Sonaris API Refresh Token to use (overrides config file token; does not save)", 'r');
  global.AddBool("debug", false, "Display debug output in the console (default: false)", 'd')
      .bound_bool = &Debug;
  global.AddBool("verbose", false,
                 "Show additional details only when displaying debug info (default: false)", 'V')
      .bound_bool = &Verbose;
  root->on_initialize = initConfig;
  root->persistent_pre_run = applyRefreshTokenOverride;

  root->AddCommand(NewCompletionPlaceholder());
  root->AddCommand(NewAlbumsCommand());
  root->AddCommand(NewArtistsCommand());
  root->AddCommand(NewBrandsCommand());
  root->AddCommand(NewChartsCommand());
  root->AddCommand(NewCitiesCommand());
  root->AddCommand(NewCuratorsCommand());
  root->AddCommand(NewGenresCommand());
  root->AddCommand(NewPlaylistsCommand());
  root->AddCommand(NewRadioCommand());
  root->AddCommand(NewSearchCommand());
  root->AddCommand(NewTracksCommand());
  root->AddCommand(NewGenerateDocsCommand());
  return root;
}

void Execute(int argc, char** argv) {
  const std::unique_ptr<cli::Command> root = NewRootCommand();
  const cli::Args args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::ios::sync_with_stdio(true);
  const bool ok = cli::Execute(*root, args, {std::cout, std::cerr});
  std::cout.flush();
  std::fflush(stdout);
  if (!ok) std::exit(1);
}

}  // namespace sn

/*
 * Builds the sn command tree and runs it for the process. NewRootCommand adds the global flags, a
 * hidden completion placeholder, one group command per CommandGroups entry, the search leaf and
 * generate-docs. Groups get their leaves only when the filter passes them. Execute first lets
 * RunToolCommand answer __complete and __man straight from the tree, which calls neither hook;
 * otherwise cli::Execute runs the tree. Both paths end in CheckOutput, which turns a standard
 * output write error into status 1.
 */
#include "cmd/root/root.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>

#include <unistd.h>

#include "cli/complete.h"
#include "cli/man.h"
#include "cmd/albums/albums.h"
#include "cmd/artists/artists.h"
#include "cmd/brands/brands.h"
#include "cmd/charts/charts.h"
#include "cmd/cities/cities.h"
#include "cmd/curators/curators.h"
#include "cmd/genres/genres.h"
#include "cmd/playlists/playlists.h"
#include "cmd/radio/radio.h"
#include "cmd/root/generate_docs.h"
#include "cmd/root/log.h"
#include "cmd/root/prompt.h"
#include "cmd/root/run.h"
#include "cmd/search/search.h"
#include "cmd/tracks/tracks.h"
#include "lib/io/output_buffer.h"
#include "lib/text/terminal.h"
#include "sn/version.h"

namespace sn {
namespace {

// Also checked by GroupsReachedBy, so the man pages cover every group's leaves.
constexpr std::string_view kManName = "__man";

constexpr const char* kDeveloperApiUrl = "https://sonaris.io/features/developer-api";

// The long help is the fixed text plus both links.
std::string RootLongText() {
  return std::string(
             "\nEasily query the Sonaris API from the command line. Quickly lookup data on "
             "artists, tracks, albums, playlists, and more directly from your terminal. Most of "
             "the commands will require additional subcommands and flags.\n\nYou will need an "
             "active Sonaris API subscription. For more information or to sign up for an API "
             "trial, visit ") +
         kDeveloperApiUrl + ". For Sonaris API documentation, visit " + std::string(kApiDocUrl);
}

// Holds the name completion in the tree with no run function, hidden from help.
cli::Command NewCompletionPlaceholder() {
  return {.use = "completion",
          .short_help = "Generate the autocompletion script for the specified shell",
          .hidden = true};
}

// A failed write on standard output is a failure, except for a reader that
// went away: a closed pipe ends the output quietly, as it does for other tools.
int CheckOutput(std::ostream& out, const OutputBuffer& buffer, std::ostream& err, int status) {
  // Flushing first makes buffered bytes reach the descriptor, so their write error is recorded
  // before it is read.
  out.flush();
  const int error = buffer.error();
  // A failed run has said why already, a write error included.
  if (error == 0 || error == EPIPE || status != 0) return status;
  // Logged to err only, since standard output is what failed.
  LogLines(err, err, "Error writing to standard output: " + std::string(std::strerror(error)));
  return 1;
}

// Commands for the shells and the build, kept out of the tree: they read no
// configuration, never prompt, take any words, and appear in no help, page or
// listing. Returns nothing when args name none of them.
std::optional<int> RunToolCommand(const cli::Command& root, const cli::Args& args,
                                  const Terminal& terminal) {
  // With no words there is no tool to answer, so the tree handles the run.
  if (args.empty()) return std::nullopt;
  if (args.front() == "__complete") {
    // Completes the words after __complete and prints one candidate per line.
    for (const std::string& candidate : cli::Complete(root, {args.begin() + 1, args.end()})) {
      terminal.out << candidate << "\n";
    }
    return 0;
  }
  // __man needs exactly one more word, the directory; any other count falls through to the tree,
  // which has no command of that name.
  if (args.front() == kManName && args.size() == 2) {
    const cli::ManOptions options{.source = "sn " SN_VERSION};
    // A failed write logs its message and exits with 1; no partial-page state is kept here.
    if (const Status written = cli::WriteManTree(cli::Chain(root), args[1], options); !written) {
      LogLines(terminal.out, terminal.err, written.error().message);
      return 1;
    }
    return 0;
  }
  return std::nullopt;
}

}  // namespace

std::vector<GroupRecord> CommandGroups() {
  // Built in place: a braced list would copy every record once more.
  std::vector<GroupRecord> groups;
  // Each entry is a function making one record; this order is the order the groups are added to
  // the root.
  for (GroupRecord (*make)() :
       {AlbumsGroup, ArtistsGroup, BrandsGroup, ChartsGroup, CitiesGroup, CuratorsGroup,
        GenresGroup, PlaylistsGroup, RadioGroup, TracksGroup}) {
    groups.push_back(make());
  }
  return groups;
}

GroupFilter GroupsReachedBy(const cli::Args& args) {
  // Captures args by value, so the filter stays valid after args is gone.
  const auto named = [args](std::string_view word) {
    return std::find(args.begin(), args.end(), word) != args.end();
  };
  // For example, sn radio list builds leaves for radio only, while sn __man out or generate-docs
  // anywhere builds them for all groups.
  if (named(kGenerateDocsName) || named(kManName)) return EveryGroup;
  return named;
}

// Adds the children in a fixed order: completion, the groups, search, generate-docs.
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

  root.Add(NewCompletionPlaceholder());
  // The vector is a temporary, so each record can be moved out.
  for (GroupRecord& group : CommandGroups()) {
    const bool reached = with_leaves(group.name);
    // A group that is not reached is still added, only without its leaves.
    root.Add(NewGroupCommand(std::move(group), send, reached));
  }
  root.Add(NewLeafCommand(SearchCommand(), send));
  root.Add(NewGenerateDocsCommand());
  return root;
}

// Same wiring as the entry point above, but RunState is given no environment settings.
int Execute(int argc, char** argv) {
  // Read a byte at a time: what follows the prompt's answer stays for the shell.
  DescriptorInput input_buffer(STDIN_FILENO);
  std::istream input(&input_buffer);
  OutputBuffer output_buffer(STDOUT_FILENO);
  std::ostream output(&output_buffer);
  const Terminal terminal{input, output, std::cerr};
  RunState state(terminal);
  const cli::Args args(argv + (argc > 0 ? 1 : 0), argv + argc);
  cli::Command root = NewRootCommand(
      [&state](const ApiCall& call, const cli::Invocation& inv) { return state.Send(call, inv); },
      GroupsReachedBy(args));
  root.on_initialize = [&state](const cli::Invocation& inv) { return state.Initialize(inv); };
  root.persistent_pre_run = [&state](const cli::Invocation& inv) {
    return state.ApplyRefreshTokenOverride(inv);
  };

  // Tool words are answered before cli::Execute, so they never run the initialize hook that reads
  // the config.
  if (const std::optional<int> status = RunToolCommand(root, args, terminal)) {
    return CheckOutput(terminal.out, output_buffer, terminal.err, *status);
  }
  const cli::Outcome outcome = cli::Execute(root, args, {terminal.out, terminal.err, TerminalSafe});
  int status = outcome.status();
  // A failure with an empty message has reported itself already.
  if (outcome.kind() == cli::Outcome::Kind::kFailed && !outcome.message().empty()) {
    LogLines(terminal.out, terminal.err, outcome.message());
  }
  return CheckOutput(terminal.out, output_buffer, terminal.err, status);
}

}  // namespace sn

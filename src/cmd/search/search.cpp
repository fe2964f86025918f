/*
 * Defines the top-level search command: a record for the search endpoint with paging flags and a
 * --type flag limited to nine values, plus a hook that makes the first positional argument the q
 * query parameter.
 */
#include "cmd/search/search.h"

#include "cmd/flag_sets.h"

namespace sn {
namespace {

// The query comes from the positional argument, so there is nothing to search
// for without one.
Plan PlanSearch(const LeafRecord& record, LeafValues values, const cli::Args& args) {
  if (args.empty()) return ShowHelp{};
  ApiCall call = BuildCall(record, values);
  // An empty first argument, as in sn search "", still makes the call but sets no q; any arguments
  // after the first are ignored.
  if (!args.front().empty()) call.query["q"] = args.front();
  return call;
}

}  // namespace

LeafRecord SearchCommand() {
  return {
      .use = "search <query> [flags]",
      .short_help =
          "Search artists, tracks, playlists, and more with one query (wrap multiple "
          "words in quotes)",
      .long_help = DocSentence("#api-Search-Search"),
      .example = "  sn search \"tomas velde\"\n  sn search \"nuno fessel\" --type=artists",
      .endpoint = endpoints::kSearch,
      .flags = {StandardLimit(), StandardOffset(),
                Query("type",
                      "Type of search, default 'all', allowed values: [all, artists, tracks, "
                      "playlists, curators, albums, stations, cities, songwriters]")
                    .Allowed({"all", "artists", "tracks", "playlists", "curators", "albums",
                              "stations", "cities", "songwriters"})},
      .hook = PlanSearch,
  };
}

}  // namespace sn

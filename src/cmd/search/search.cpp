#include "cmd/search/search.h"

#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void DoSearch(const QueryMap& query) { APIGetRequest(std::string(EndpointPath("search")), query); }

void runSearch(cli::Command& cmd, const cli::Args& args) {
  if (args.empty()) ExitWithHelp(cmd);
  QueryMap query;
  JsonAddIfNotEmpty(query, "q", args.front());
  AddFlagsToQuery(cmd, query, {"limit", "offset", "type"});
  DoSearch(query);
}

}  // namespace

std::unique_ptr<cli::Command> NewSearchCommand() {
  return NewLeafCommand({
      .use = "search <query> [flags]",
      .short_help = "Search artists, tracks, playlists, and more with one query (wrap multiple words in quotes)",
      .long_help = DocSentence("#api-Search-Search"),
      .example = "  sn search \"tomas velde\"\n  sn search \"nuno fessel\" --type=artists",
      .run = runSearch,
      .flags = {StandardLimit(), StandardOffset(),
                {"type", "", false,
                 "Type of search, default 'all', allowed values: [all, artists, tracks, playlists, curators, albums, stations, cities, songwriters]"}},
  });
}

}  // namespace sn

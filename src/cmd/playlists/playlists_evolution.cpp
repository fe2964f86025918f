/*
 * Builds the "playlists evolution" leaf command. Its run step reads --type and --id into the
 * ":type" and ":id" path placeholders, passes --since and --until as query parameters, and issues
 * one GET request.
 */
#include "cmd/playlists/playlists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// Fills the "playlists_evolution" endpoint template. With the example flags, ":type" becomes
// "artist" and ":id" becomes "5408", and the query map is sent alongside.
void GetPlaylistsEvolution(const std::string& type, const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("playlists_evolution"), {{":type", type}, {":id", id}}),
                query);
}

void runPlaylistsEvolution(cli::Command& cmd, const cli::Args& args) {
  const std::string type = GetFlagString(cmd, "type");
  const std::string id = GetFlagString(cmd, "id");
  // Only type and id reach the emptiness check, so since and until can be left out and go to the
  // query only.
  HelpAndExitIfAnyEmpty(cmd, args, {type, id});
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"since", "until"});
  GetPlaylistsEvolution(type, id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewPlaylistsEvolutionCommand() {
  return NewLeafCommand({
      .use = "evolution [flags]",
      .short_help = "Get the evolution of playlists for a specific artist, track, or album.",
      .long_help = DocSentence("#api-Playlist-GetEvolution"),
      .example = "  sn playlists evolution --type=artist --id=5408",
      .run = runPlaylistsEvolution,
      .flags = {Required({"type", "", false,
                          "The content asset type for a specific asset id. Allowed values: "
                          "'artist', 'track', 'album'"}),
                AssetIdFlag(), StandardSince(), StandardUntil()},
  });
}

}  // namespace sn

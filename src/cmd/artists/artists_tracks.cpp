/*
 * Defines the artists tracks leaf command, which lists tracks where the artist is the main or a
 * featured artist. runArtistsTracks requires --id, sends --type under the API's key artist_type,
 * and copies offset and limit into the query. GetArtistTracks fills the id into the artists_tracks
 * path before the GET.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetArtistTracks(const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("artists_tracks"), {{":id", id}}), query);
}

void runArtistsTracks(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  // The flag is named type but the API key is artist_type, so it is added by hand; an empty value
  // adds nothing, which asks for both artist types.
  JsonAddIfNotEmpty(query, "artist_type", GetFlagString(cmd, "type"));
  AddFlagsToQuery(cmd, query, {"offset", "limit"});
  GetArtistTracks(id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsTracksCommand() {
  return NewLeafCommand({
      .use = "tracks [flags]",
      .short_help = "Get tracks by a specific artist. Includes tracks where this artist is the primary artist and/or a featured artist.",
      .long_help = DocSentence("#api-Artist-GetArtistTracks"),
      .example = "  sn artists tracks --id=1820\n  sn artists tracks --id=206557 --type=featured",
      .run = runArtistsTracks,
      .flags = {ArtistIdFlag(),
                {"type", "", false,
                 "The type (aka \"artist_type\" in API) of artist. Omitting this will return both types of artists. Allowed values: 'main', 'featured'."},
                {"limit", "", false, "Maximum number of results to be returned."},
                PagingOffset()},
  });
}

}  // namespace sn

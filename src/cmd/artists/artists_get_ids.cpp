/*
 * Asks the service for every platform id linked to one artist id. runArtistsGetIds requires
 * --platform and --id, copies the paging flags and forces aggregate=true. GetArtistIDs then issues
 * the GET with both values placed in the path.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetArtistIDs(const std::string& platform, const std::string& id, const QueryMap& query) {
  // Here the platform fills :type rather than :source; for --platform=sonaris --id=1054, both
  // sonaris and 1054 become path segments, with aggregate=true added to the query.
  APIGetRequest(FillPath(EndpointPath("artists_get_ids"), {{":type", platform}, {":id", id}}),
                query);
}

void runArtistsGetIds(cli::Command& cmd, const cli::Args& args) {
  const std::string platform = GetFlagString(cmd, "platform");
  const std::string id = GetFlagString(cmd, "id");
  // Either value being empty would leave a path segment blank, so an empty one shows help before
  // any request is made.
  HelpAndExitIfAnyEmpty(cmd, args, {platform, id});
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"limit", "offset"});
  // The command is about all linked ids at once, so aggregation is not left to the user.
  query["aggregate"] = "true";
  GetArtistIDs(platform, id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsGetIdsCommand() {
  // The id flag is declared inline rather than through ArtistIdFlag because its meaning depends on
  // --platform.
  return NewLeafCommand({
      .use = "get-ids [flags]",
      .short_help = "Get linked artist ids for the various music platforms (e.g. Spotify, Apple Music, Amazon Music, ...) for this artist.",
      .long_help = DocSentence("#api-Artist-getArtistIDs"),
      .example = "  sn artists get-ids --platform=sonaris --id=1054",
      .run = runArtistsGetIds,
      .flags = {{"platform", "", true,
                 "The platform a specific artist id is from. Allowed values: 'sonaris', 'spotify', 'itunes', 'deezer', 'amazon', 'youtube', 'tivo'"},
                {"id", "", true,
                 "The artist id from a specific platform (e.g. Spotify artist id for the 'spotify' platform/domain, Amazon Music artist id for the 'amazon' platform/domain, ...). When platform=youtube this should be the YouTube channel id and not the YouTube artist id."},
                StandardLimit(), StandardOffset()},
  });
}

}  // namespace sn

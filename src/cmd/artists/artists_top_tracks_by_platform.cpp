/*
 * Defines the artists top-tracks leaf command. runArtistsTopTracks requires --id and copies
 * --limit into the query. It then calls GetArtistTopTracksByPlatform, which fills both :id and
 * :source in the artists_top_tracks path before the GET.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetArtistTopTracksByPlatform(const std::string& id, const std::string& source,
                                  const QueryMap& query) {
  // The source is a path segment, not a query parameter, so each platform is its own URL.
  APIGetRequest(FillPath(EndpointPath("artists_top_tracks"), {{":id", id}, {":source", source}}),
                query);
}

void runArtistsTopTracks(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"limit"});
  // The endpoint is per platform, but the command offers TikTok's ranking only.
  GetArtistTopTracksByPlatform(id, "tiktok", query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsTopTracksByPlatformCommand() {
  return NewLeafCommand({
      .use = "top-tracks [flags]",
      .short_help = "Get top tracks by platform for a specific artist.",
      .long_help = DocSentence("#api-Artist-GetArtistTopTracksByPlatform"),
      .example = "  sn artists top-tracks --id=1820\n  sn artists top-tracks --id=2762 --limit=100",
      .run = runArtistsTopTracks,
      .flags = {ArtistIdFlag(),
                {"limit", "", false,
                 "Maximum number of results to be returned. Allowed values: 10 to 100 (default: 10)."}},
  });
}

}  // namespace sn

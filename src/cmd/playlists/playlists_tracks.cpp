/*
 * Builds the "playlists tracks" leaf command. Run reads --platform, --id and --status into three
 * path placeholders, copies storefront, withDetails, the date range and paging flags into the
 * query, and issues one GET.
 */
#include "cmd/playlists/playlists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// The status argument fills the ":span" placeholder. For example, --status=past puts "past" there,
// while the flag's "current" default applies when the flag is not given.
void GetPlaylistTracks(const std::string& platform, const std::string& id,
                       const std::string& status, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("playlists_tracks"),
                         {{":platform", platform}, {":id", id}, {":span", status}}),
                query);
}

void runPlaylistsTracks(cli::Command& cmd, const cli::Args& args) {
  const std::string platform = GetFlagString(cmd, "platform");
  const std::string id = GetFlagString(cmd, "id");
  const std::string status = GetFlagString(cmd, "status");
  // status is not in the emptiness check; its "current" default is what normally keeps ":span"
  // filled. An explicit empty --status= is not caught here.
  HelpAndExitIfAnyEmpty(cmd, args, {platform, id});
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"storefront", "withDetails", "since", "until", "limit", "offset"});
  GetPlaylistTracks(platform, id, status, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewPlaylistsTracksCommand() {
  // The offset flag is PagingOffset rather than StandardOffset, unlike the similar command.
  return NewLeafCommand({
      .use = "tracks [flags]",
      .short_help = "Get the tracks for a specific playlist.",
      .long_help = DocSentence("#api-Playlist-GetTracksByPlaylist"),
      .example = "  sn playlists tracks --platform=spotify --id=179228\n"
                 "  sn playlists tracks --platform=spotify --id=1645060 --status=past",
      .run = runPlaylistsTracks,
      .flags = {Required({"platform", "", false,
                          "Streaming platform. Allowed values: 'spotify', 'applemusic', "
                          "'deezer'."}),
                AssetIdFlag(),
                {"status", "current", false,
                 "Playlist timespan status (aka \"span\" in API). Allowed values: 'current', "
                 "'past' (default: 'current')"},
                StorefrontFlag(),
                {"withDetails", "", false,
                 "If true, returns additional details for artists, album, and audio features. "
                 "Allowed values: 'true', 'false' (default: 'true')"},
                StandardSince(), StandardUntil(), StandardLimit(), PagingOffset()},
  });
}

}  // namespace sn

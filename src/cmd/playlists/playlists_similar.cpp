/*
 * Builds the "playlists similar" leaf command. Run checks --id and --platform, copies storefront,
 * indie, limit and offset into the query, and issues one GET for playlists similar to the given
 * one.
 */
#include "cmd/playlists/playlists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// Takes id before platform, the reverse of the other playlist getters. Both are std::string, so
// swapped arguments would still compile and fill the wrong placeholders.
void GetSimilarPlaylists(const std::string& id, const std::string& platform,
                         const QueryMap& query) {
  APIGetRequest(
      FillPath(EndpointPath("playlists_similar"), {{":id", id}, {":platform", platform}}), query);
}

void runPlaylistsSimilar(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string platform = GetFlagString(cmd, "platform");
  HelpAndExitIfAnyEmpty(cmd, args, {id, platform});
  QueryMap query;
  // storefront and indie are copied as given. The help text ties storefront to applemusic and
  // indie to spotify, but nothing here enforces that.
  AddFlagsToQuery(cmd, query, {"storefront", "indie", "limit", "offset"});
  GetSimilarPlaylists(id, platform, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewPlaylistsSimilarCommand() {
  return NewLeafCommand({
      .use = "similar [flags]",
      .short_help = "Get other playlists that are similar to a specific playlist.",
      .long_help = DocSentence("#api-Recommendation-GetSimilarPlaylists"),
      .example = "  sn playlists similar --id=179228 --platform=spotify",
      .run = runPlaylistsSimilar,
      .flags = {Required({"id", "", false, "Sonaris playlist id"}),
                Required({"platform", "", false,
                          "Streaming platform. Allowed values: 'spotify', 'applemusic', 'deezer'"}),
                {"storefront", "", false,
                 "Apple Music Storefront (required when platform=applemusic). Allowed values: "
                 "'US', 'CA', ..."},
                {"indie", "", false,
                 "Filter by whether the playlist was curated by major labels or not (only applies "
                 "when platform=spotify). Allowed values: 'true', 'false'"},
                StandardLimit(), StandardOffset()},
  });
}

}  // namespace sn

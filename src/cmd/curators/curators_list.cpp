/*
 * Builds the curators "list" leaf as a command with a run function. It puts --platform into the
 * :platform placeholder of the endpoint path, copies eleven optional filter and paging flags into
 * a query, and sends a GET. Positional arguments are ignored, and no help check runs first.
 */
#include "cmd/curators/curators.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetCuratorListFilters(const std::string& platform, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("curators_list"), {{":platform", platform}}), query);
}

// No emptiness check happens here: FillPath gets --platform as typed, even when it is empty.
void runCuratorsList(cli::Command& cmd, const cli::Args&) {
  const std::string platform = GetFlagString(cmd, "platform");
  QueryMap query;
  // The eleven names copied are limit, offset, sortColumn, sortOrderDesc, the six boolean filters
  // and code2. platform is left out because it travels in the path.
  AddFlagsToQuery(cmd, query,
                  {"limit", "offset", "sortColumn", "sortOrderDesc", "indie", "editorial",
                   "majorLabel", "popularIndie", "audiobook", "withSocialUrls", "code2"});
  GetCuratorListFilters(platform, query);
}

}  // namespace

// The allowed values named in these usage strings are text only; nothing in this file checks the
// typed values against them.
std::unique_ptr<cli::Command> NewCuratorsListCommand() {
  return NewLeafCommand({
      .use = "list",
      .short_help = "Lookup a list of curators based on various params.",
      .long_help = DocSentence("#api-Curator-GetPlaylistCuratorList"),
      .example = "  sn curators list --platform=spotify\n"
                 "  sn curators list --platform=youtube --editorial=false --popularIndie=false",
      .run = runCuratorsList,
      .flags = {{"platform", "", true,
                 "Filter by streaming platform. Allowed values: 'spotify', 'applemusic', "
                 "'deezer', 'itunes', 'youtube', 'amazon'"},
                StandardLimit(),
                StandardOffset(),
                {"sortColumn", "", false,
                 "Sort results by a specific metric (see API documentation for full list)"},
                {"sortOrderDesc", "", false, "Sort results in descending order"},
                {"indie", "", false,
                 "If true, returns curators that are not major label, official editorial, brand, "
                 "and popular indie curators. Allowed values: 'true', 'false'"},
                {"editorial", "", false,
                 "If true, returns only official platform curators. Applies only to Spotify, "
                 "Apple Music, Amazon, and YouTube. Allowed values: 'true', 'false'"},
                {"majorLabel", "", false,
                 "If true, returns only major label curators. Applies only to Spotify and "
                 "YouTube. Allowed values: 'true', 'false'"},
                {"popularIndie", "", false,
                 "If true, returns only curators that are not official editorial, brand, and "
                 "major label curators. Applies only to Spotify and YouTube. Allowed values: "
                 "'true', 'false'"},
                {"audiobook", "", false,
                 "If true, returns only audiobook curators. Applies only to Spotify and YouTube. "
                 "Allowed values: 'true', 'false'"},
                {"withSocialUrls", "", false,
                 "If true, returns only curators with linked social URLs. Applies only to "
                 "Spotify. The actual social URLs are not included in the response. Allowed "
                 "values: 'true', 'false' (default: 'false')"},
                {"code2", "", false,
                 "Filter by curator's country code in ISO Alpha-2 format. Applies only to Apple "
                 "Music and YouTube."}},
  });
}

}  // namespace sn

/*
 * Builds the curator playlists leaf command. The handler reads id and platform and passes both to
 * HelpAndExitIfAnyEmpty. It then copies the paging and sorting flags into a query map. Last, it
 * sends one GET request to the curators_playlists path with :platform and :id filled.
 */
#include "cmd/curators/curators.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetCuratorPlaylists(const std::string& id, const std::string& platform,
                         const QueryMap& query) {
  APIGetRequest(
      FillPath(EndpointPath("curators_playlists"), {{":platform", platform}, {":id", id}}), query);
}

void runCuratorsPlaylists(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string platform = GetFlagString(cmd, "platform");
  HelpAndExitIfAnyEmpty(cmd, args, {id, platform});
  QueryMap query;
  // Only these four flag names are copied into the query, and id and platform travel in the path
  // instead. A new query flag on this command therefore needs its name added here too, or it is
  // declared but never sent.
  AddFlagsToQuery(cmd, query, {"limit", "offset", "sortColumn", "sortOrderDesc"});
  GetCuratorPlaylists(id, platform, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewCuratorsPlaylistsCommand() {
  return NewLeafCommand({
      .use = "playlists [flags]",
      .short_help = "Lookup playlists created by a curator.",
      .long_help = DocSentence("#api-Curator-GetCuratorPlaylists"),
      .example = "  sn curators playlists --id=133000 --platform=spotify",
      .run = runCuratorsPlaylists,
      .flags = {{"id", "", true, "Sonaris curator id"},
                {"platform", "", true,
                 "Filter by streaming platform. Allowed values: 'spotify', 'applemusic', 'deezer'"},
                StandardLimit(),
                StandardOffset(),
                {"sortColumn", "", false,
                 "Sort results by a specific metric (see API documentation for full list)"},
                {"sortOrderDesc", "", false, "Sort results in descending order"}},
  });
}

}  // namespace sn

/*
 * Implements the albums subcommand of the artists group. runArtistsAlbums reads --id and copies
 * the sort and paging flags into a query map. GetArtistAlbums then sends a GET to the
 * artists_albums endpoint with the id filled into its :id placeholder. NewArtistsAlbumsCommand
 * binds that handler to the flags it declares, so each name passed to AddFlagsToQuery must match a
 * declared flag.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetArtistAlbums(const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("artists_albums"), {{":id", id}}), query);
}

// No help-and-exit here: an empty --id is sent as an empty path segment.
void runArtistsAlbums(cli::Command& cmd, const cli::Args&) {
  const std::string id = GetFlagString(cmd, "id");
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"sortColumn", "sortOrderDesc", "limit", "offset"});
  GetArtistAlbums(id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsAlbumsCommand() {
  return NewLeafCommand({
      .use = "albums",
      .short_help = "Get the list of albums for a specific artist.",
      .long_help = DocSentence("#api-Artist-GetArtistAlbums"),
      .example = "  sn artists albums --id=3380",
      .run = runArtistsAlbums,
      .flags = {ArtistIdFlag(), StandardLimit(), StandardOffset(),
                {"sortColumn", "", false, "The column to sort by."},
                {"sortOrderDesc", "", false,
                 "True to sort results in descending order, false otherwise. Allowed values: 'true', 'false'."}},
  });
}

}  // namespace sn

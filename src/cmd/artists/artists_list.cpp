/*
 * Searches artists by filters instead of looking one up by id. runArtistsList copies up to twelve
 * optional flags into a query map and sends a single GET. NewArtistsListCommand declares the
 * matching flags, so adding a filter means adding its name in both places.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// Every filter is optional, so a bare `list` asks for the unfiltered list.
void runArtistsList(cli::Command& cmd, const cli::Args&) {
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"band", "career_stage", "career_trend", "code2",
                               "firstReleaseDaysAgo", "limit", "offset", "pronoun", "sortColumn",
                               "sortOrderDesc", "subTagId", "tagId"});
  // The artists_list path has no placeholder, so FillPath is skipped and the endpoint path is
  // turned into a std::string directly. Nothing is checked for emptiness before the request.
  APIGetRequest(std::string(EndpointPath("artists_list")), query);  // GetArtistsListFilters
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsListCommand() {
  return NewLeafCommand({
      .use = "list [flags]",
      .short_help = "Lookup a list of artists based on various filter parameters.",
      .long_help = DocSentence("#api-Artist-getArtistListByFilters"),
      .run = runArtistsList,
      .flags = {{"band", "", false, "Filter by bands or solo artist only"},
                {"career_stage", "", false, "Filter by artist's career stage"},
                {"career_trend", "", false, "Filter by artist's career trend category"},
                {"code2", "", false, "Filter by artist's country code in ISO Alpha-2 format"},
                {"firstReleaseDaysAgo", "", false,
                 "Filter on artist's first release based on the number of days ago from today's date"},
                StandardLimit(), StandardOffset(),
                {"pronoun", "", false,
                 "Filter by artist's pronoun: `any`, `he/him`, `notSpecified`, `others`, `she/her`, `they/them`"},
                {"sortColumn", "", false, "Sort results by a specific metric"},
                {"sortOrderDesc", "", false, "Sort results in descending order"},
                {"subTagId", "", false, "Filter by a sub-genre tag id"},
                {"tagId", "", false, "Filter by a genre tag id"}},
  });
}

}  // namespace sn

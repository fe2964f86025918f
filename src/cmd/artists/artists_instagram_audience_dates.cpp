/*
 * Lists the dates for which Instagram audience data exists for an artist.
 * runArtistsInstagramAudienceDates requires --id, and GetInstagramAudienceDates sends a GET with
 * it in the :id placeholder. No query map is built, since the command declares no flag besides the
 * id.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetInstagramAudienceDates(const std::string& id) {
  APIGetRequest(FillPath(EndpointPath("artists_instagram_audience_dates"), {{":id", id}}));
}

void runArtistsInstagramAudienceDates(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  GetInstagramAudienceDates(id);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsInstagramAudienceDatesCommand() {
  return NewLeafCommand({
      .use = "instagram-audience-dates [flags]",
      .short_help = "Get the dates where Instagram Audience Analysis and Statistics data exists for a specific artist.",
      .long_help = DocSentence("#api-Artist-GetInstagramAudienceStatsDates"),
      .example = "  sn artists instagram-audience-dates --id=2762",
      .run = runArtistsInstagramAudienceDates,
      .flags = {ArtistIdFlag()},
  });
}

}  // namespace sn

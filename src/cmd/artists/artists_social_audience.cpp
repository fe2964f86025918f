/*
 * Defines the artists social-audience leaf command. runArtistsSocialAudience requires --id and
 * sends --platform under the API's key domain. It copies the audience type, stats type, date range
 * and paging flags into the query. GetArtistSocialAudienceStats then fills the id into the
 * artists_social_audience path for the GET.
 */
#include "cmd/artists/artists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetArtistSocialAudienceStats(const std::string& id, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("artists_social_audience"), {{":id", id}}), query);
}

// All four identifying flags must be given, but only an empty id falls back to help:
// an empty platform simply leaves the domain out.
void runArtistsSocialAudience(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  // The flag is named platform but the query key is domain, so it is added by hand here rather
  // than by name like the flags on the next line.
  JsonAddIfNotEmpty(query, "domain", GetFlagString(cmd, "platform"));
  // These names must match the flags declared below, including the ones StandardSince,
  // StandardUntil, StandardLimit and StandardOffset add, or their values are not copied.
  AddFlagsToQuery(cmd, query, {"audienceType", "statsType", "since", "until", "limit", "offset"});
  GetArtistSocialAudienceStats(id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewArtistsSocialAudienceCommand() {
  return NewLeafCommand({
      .use = "social-audience [flags]",
      .short_help = "Get the Social Audience Analysis and Statistics for a specific artist.",
      .long_help = DocSentence("#api-Artist-GetSocialAudienceStat"),
      .example = "  sn artists social-audience --id=72449 --platform=instagram --audienceType=followers --statsType=demographic --since=2023-12-27\n  sn artists social-audience --id=231 --platform=youtube --audienceType=commenters --statsType=stat --since=2024-05-21",
      .run = runArtistsSocialAudience,
      .flags = {ArtistIdFlag(),
                {"platform", "", true,
                 "Filter by social platform (aka \"domain\" in API). Allowed values: 'instagram', 'youtube', 'tiktok'"},
                {"audienceType", "", true,
                 "A specific audience type for a specific platform (refer to API documentation for more info)."},
                {"statsType", "", true,
                 "A specific statistic type for a specific platform (refer to API documentation for more info)."},
                StandardSince(), StandardUntil(), StandardLimit(), StandardOffset()},
  });
}

}  // namespace sn

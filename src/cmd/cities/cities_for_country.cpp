/*
 * Builds the cities "list" leaf as a command with a run function: it puts the country code into
 * the query through JsonAddIfNotEmpty and sends a GET to the cities_for_country endpoint path,
 * with no help check first.
 */
#include "cmd/cities/cities.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetCityForCountry(const QueryMap& query) {
  APIGetRequest(std::string(EndpointPath("cities_for_country")), query);
}

// Positional arguments are ignored, and nothing is checked before the request goes out.
void runCitiesForCountry(cli::Command& cmd, const cli::Args&) {
  QueryMap query;
  JsonAddIfNotEmpty(query, "country_code", GetFlagString(cmd, "country_code"));
  GetCityForCountry(query);
}

}  // namespace

std::unique_ptr<cli::Command> NewCitiesForCountryCommand() {
  return NewLeafCommand({
      .use = "list [flags]",
      .short_help = "Get a list of cities covered, for a specific country code. Response payloads "
                    "may be large depending on the country.",
      .long_help = DocSentence("#api-Search-SearchCity"),
      .example = "  sn cities list --country_code=US\n  sn cities list --country_code=DE",
      .run = runCitiesForCountry,
      .flags = {{"country_code", "", true,
                 "Filter by country code in ISO Alpha-2 format. Allowed values: 'US', 'JP', 'DE', "
                 "'CA', ..."}},
  });
}

}  // namespace sn

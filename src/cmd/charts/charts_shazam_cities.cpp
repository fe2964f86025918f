/*
 * Builds the "shazam-cities" subcommand, which puts the required country code into the
 * ":country_code" placeholder of the endpoint path and sends one GET request with no query
 * parameters.
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetChartsShazamCities(const std::string& country_code) {
  APIGetRequest(FillPath(EndpointPath("charts_shazam_cities"), {{":country_code", country_code}}));
}

void runChartsShazamCities(cli::Command& cmd, const cli::Args& args) {
  const std::string country_code = GetFlagString(cmd, "country_code");
  // There is no date or latest rule here. Only the country code is checked, before any request is
  // made.
  HelpAndExitIfAnyEmpty(cmd, args, {country_code});
  GetChartsShazamCities(country_code);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsShazamCitiesCommand() {
  return NewLeafCommand({
      .use = "shazam-cities [flags]",
      .short_help = "Get a list of valid cities in a specific country for Shazam charts.",
      .long_help = DocSentence("#api-Charts-GetShazamCities"),
      .example = "  sn charts shazam-cities --country_code=DE",
      .run = runChartsShazamCities,
      .flags = {{"country_code", "", true,
                 "Filter by chart's country code in ISO Alpha-2 format. Allowed values: 'GLOBAL', "
                 "'US', 'FR', 'JP', 'DE', ..."}},
  });
}

}  // namespace sn

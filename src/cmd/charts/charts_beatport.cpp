/*
 * Builds the "beatport" charts subcommand, whose run step copies date, genre, offset and latest
 * into the query and sends one GET request to a fixed path with no placeholders.
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetChartsBeatport(const QueryMap& query) {
  APIGetRequest(std::string(EndpointPath("charts_beatport")), query);
}

// Unlike the other chart commands here, this run step neither reads positional arguments nor
// checks any flag, so it never calls for help itself.
void runChartsBeatport(cli::Command& cmd, const cli::Args&) {
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"date", "genre", "offset", "latest"});
  GetChartsBeatport(query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsBeatportCommand() {
  return NewLeafCommand({
      .use = "beatport [flags]",
      .short_help = "Get insights for tracks on Beatport Charts.",
      .long_help = DocSentence("#api-Charts-GetBeatportChart"),
      .example = "  sn charts beatport --genre=house --latest=true\n"
                 "  sn charts beatport --genre=drum-and-bass --date=2024-06-14",
      .run = runChartsBeatport,
      .flags = {ChartingDate(),
                {"genre", "All Genres", true,
                 "The chart genre. Allowed values: 'house', 'tech-house', 'minimal-deep-tech', "
                 "'dj-tools', ..."},
                PagingOffset(),
                StandardLatest("true")},
  });
}

}  // namespace sn

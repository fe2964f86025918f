/*
 * Builds the "amazon-music" charts subcommand. Its run step shows help when the chart type,
 * insight or genre is empty, or when neither a date nor "latest" is given, and otherwise issues
 * one GET request. The --type value fills the path's chart type, while --insight is sent under the
 * query key "type". Date, genre, code2, offset and latest are copied under their own names.
 */
#include "cmd/charts/charts.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetChartsAmazonMusic(const std::string& chart_type, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("charts_amazon_music"), {{":chart_type", chart_type}}),
                query);
}

void runChartsAmazonMusic(cli::Command& cmd, const cli::Args& args) {
  const std::string type = GetFlagString(cmd, "type");
  const std::string insight = GetFlagString(cmd, "insight");
  const std::string genre = GetFlagString(cmd, "genre");
  const std::string date = GetFlagString(cmd, "date");
  const std::string latest = GetFlagString(cmd, "latest");
  // Genre defaults to "All Genres" in the flag table, so it is empty here only if the user passes
  // an empty value.
  HelpAndExitIfAnyEmpty(cmd, args, {type, insight, genre});
  // Any positional argument skips this check, so help appears only when args, date and latest are
  // all empty.
  if (args.empty() && date.empty() && latest.empty()) ExitWithHelp(cmd);
  QueryMap query;
  // The service calls the chart's subtype "type"; the flag of that name is the path's chart type.
  JsonAddIfNotEmpty(query, "type", insight);
  // The country flag is named "code2" on this command, and that name is sent unchanged as the
  // query key.
  AddFlagsToQuery(cmd, query, {"date", "genre", "code2", "offset", "latest"});
  // For example, --type=albums --insight=new_album puts "albums" in the path and "type=new_album"
  // in the query.
  GetChartsAmazonMusic(type, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewChartsAmazonMusicCommand() {
  return NewLeafCommand({
      .use = "amazon-music [flags]",
      .short_help = "Get insights for tracks or artists on Amazon Music Charts.",
      .long_help = DocSentence("#api-Charts-GetAmazonMusicChart",
                               "One of the flags \"date\" or \"latest\" is required."),
      .example = "  sn charts amazon-music --type=tracks --insight=new_track --genre=Jazz "
                 "--latest=true\n"
                 "  sn charts amazon-music --type=albums --insight=new_album "
                 "--genre=\"Dance & Electronic\" --latest=true --code2=US",
      .run = runChartsAmazonMusic,
      .flags = {{"type", "", true,
                 "The chart type (aka \"chart-type\" in API). Allowed values: 'tracks', "
                 "'albums'."},
                {"insight", "", true,
                 "The chart subtype/insight (aka \"type\" in API). Allowed values for tracks "
                 "charts: 'popular_track', 'new_track'. Allowed values for albums charts: "
                 "'popular_album', 'new_album'."},
                ChartingDate(),
                {"genre", "All Genres", true,
                 "The chart genre. Allowed values: 'All Genres', 'Alternative Rock', 'Blues', ..."},
                {"code2", "", false,
                 "Filter by chart's country code in ISO Alpha-2 format. Allowed values: 'GLOBAL', "
                 "'US', 'JP', 'DE', 'CA', ..."},
                PagingOffset(),
                StandardLatest()},
  });
}

}  // namespace sn

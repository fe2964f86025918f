#include <chrono>

#include "cmd/tracks/tracks.h"
#include "lib/helpers/dates.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetTrackCharts(const std::string& id, const std::string& type, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("tracks_charts"), {{":id", id}, {":type", type}}), query);
}

void runTracksCharts(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string type = GetFlagString(cmd, "type");
  const std::string since = GetFlagString(cmd, "since");
  if (args.size() < 2 && (id.empty() || type.empty() || since.empty())) ExitWithHelp(cmd);
  QueryMap query;
  JsonAddIfNotEmpty(query, "since", since);
  JsonAddIfNotEmpty(query, "until", GetFlagString(cmd, "until"));
  GetTrackCharts(id, type, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewTracksChartsCommand() {
  return NewLeafCommand({
      .use = "charts [flags]",
      .short_help = "Get the charts for a specific track.",
      .long_help = DocSentence("#api-Track-getTrackCharts"),
      .example = "  sn tracks charts --id=84275938 --type=spotify_top_daily",
      .run = runTracksCharts,
      .flags = {TrackIdFlag(),
                Required({"type", "", false,
                          "The chart type. Allowed values: 'amazon', 'beatport', "
                          "'spotify_viral_daily', 'applemusic_top', ..."}),
                // Help shows the date this run starts from, so it is fixed when the flag is made.
                StandardSince(LocalDateDaysBefore(std::chrono::system_clock::now(), 180)),
                StandardUntil()},
  });
}

}  // namespace sn

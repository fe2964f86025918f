#include <chrono>

#include "cmd/flag_sets.h"
#include "cmd/tracks/dates.h"
#include "cmd/tracks/tracks.h"

namespace sn {
namespace {

// The flags' own help rule holds only when fewer than two words follow the command.
Plan PlanTracksCharts(const LeafRecord& record, LeafValues values, const cli::Args& args) {
  if (args.size() < 2 && WantsHelp(record, values, {})) return ShowHelp{};
  return BuildCall(record, values);
}

}  // namespace

LeafRecord TracksCharts() {
  return {
      .use = "charts [flags]",
      .short_help = "Get the charts for a specific track.",
      .long_help = DocSentence("#api-Track-getTrackCharts"),
      .example = "  sn tracks charts --id=84275938 --type=spotify_top_daily",
      .endpoint = endpoints::kTracksCharts,
      .flags = {TrackId(),
                Path("type", ":type",
                     "The chart type. Allowed values: 'amazon', 'beatport', "
                     "'spotify_viral_daily', 'applemusic_top', ...")
                    .Required()
                    .HelpIfEmpty(),
                // Help shows the date this run starts from, so it is fixed when the flag is made.
                StandardSince()
                    .Default(LocalDateDaysBefore(std::chrono::system_clock::now(), 180))
                    .HelpIfEmpty(),
                StandardUntil()},
      .hook = PlanTracksCharts,
  };
}

}  // namespace sn

#include <chrono>

#include "cmd/tracks/tracks.h"
#include "lib/helpers/dates.h"

namespace sn {
namespace {

// The flags' own help rule holds only when fewer than two words follow the command.
Plan PlanTracksCharts(const LeafSpec& spec, LeafValues values, const cli::Args& args) {
  if (args.size() < 2 && WantsHelp(spec, values, {})) return ShowHelp{};
  return BuildCall(spec, values);
}

}  // namespace

LeafSpec TracksCharts() {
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

/*
 * Describes the "tiktok" charts leaf as a LeafRecord rather than a run function: the record names
 * the endpoint and a flag table whose entries carry allowed values and required or help-if-empty
 * marks, and it points its hook at PlanChartsTikTok. The hook turns the parsed values into a plan,
 * either help or an ApiCall built from the record, and then adds the country-chart query keys. The
 * country code is declared with ForHook, and the hook is where it becomes query entries.
 */
#include "cmd/charts/charts.h"

#include "cmd/flag_sets.h"

namespace sn {
namespace {

// Returns ShowHelp when WantsHelp says so, else the call from BuildCall with two extra keys.
// Example: --country_code=GB adds countryChart=true and code2=GB; an empty country code leaves
// both keys out.
Plan PlanChartsTikTok(const LeafRecord& record, LeafValues values, const cli::Args& args) {
  if (WantsHelp(record, values, args)) return ShowHelp{};
  ApiCall call = BuildCall(record, values);
  // The service treats the chart as global unless told it is a country chart.
  if (const std::string& country_code = values["country_code"]; !country_code.empty()) {
    call.query["countryChart"] = "true";
    call.query["code2"] = country_code;
  }
  return call;
}

}  // namespace

// user_chart_type is declared with Unsent and a reason string: the service's "type" key is already
// taken by the chart type on this endpoint.
LeafRecord ChartsTikTok() {
  return {
      .use = "tiktok [flags]",
      .short_help = "Get insights for tracks on TikTok Charts for a specific date.",
      .long_help = DocSentence("#api-Charts-GetTiktokTracksChart"),
      .example =
          "  sn charts tiktok --country_code=US --type=viral --interval=weekly "
          "--latest=true\n"
          "  sn charts tiktok --country_code=GB --type=regional --interval=daily "
          "--date=2023-12-27",
      .endpoint = endpoints::kChartsTiktok,
      .flags = {ForHook("country_code",
                        "Filter by country code (aka \"code2\" in API) in ISO Alpha-2 format. "
                        "Allowed values: 'US', 'JP', ..."),
                ChartDate(),
                Query("type",
                      "The chart type to return (aka \"chart-type\" in API). Allowed values: "
                      "'tracks', 'videos', 'users'.")
                    .Allowed({"tracks", "videos", "users"})
                    .Required()
                    .HelpIfEmpty(),
                Unsent("user_chart_type",
                       "the service would expect it as \"type\", which the chart type already "
                       "fills on this endpoint",
                       "The user chart type (aka \"type\" in API) to return. Allowed values: "
                       "'likes', 'followers'.")
                    .Allowed({"likes", "followers"}),
                // Not required, yet an empty interval shows help like the chart type.
                Query("interval",
                      "The time interval/period for the chart. Allowed values: 'all_time', "
                      "'daily', 'weekly' (default: all_time).")
                    .Allowed({"all_time", "daily", "weekly"})
                    .HelpIfEmpty(),
                PagingOffset(), ChartLatest()},
      .hook = PlanChartsTikTok,
  };
}

}  // namespace sn

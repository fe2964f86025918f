/*
 * Describes the radio command group declaratively. Each LeafRecord pairs an endpoint constant with
 * flags that name either a path placeholder or a query key. RadioGroup hands the RadioLeaves
 * function itself to the group, so the records are built whenever it is called. Asset and Since
 * are shared between the airplays and markets leaves, so both bind type, id and since the same
 * way.
 */
#include "cmd/radio/radio.h"

#include "cmd/flag_sets.h"

namespace sn {
namespace {

// The asset whose airplays are counted.
std::vector<LeafFlag> Asset() {
  // Both flags are Required and marked HelpIfEmpty. type is also limited to AssetTypes(), while id
  // accepts any string.
  return {
      Path("type", ":type",
           "The content asset type for a specific asset id. Allowed values: 'artist', "
           "'track', 'album'")
          .Allowed(AssetTypes())
          .Required()
          .HelpIfEmpty(),
      Path("id", ":id", "Sonaris id for the specific asset (e.g. artist_id, track_id, album_id).")
          .Required()
          .HelpIfEmpty()};
}

// Shared by airplays and markets, so since is Required and HelpIfEmpty on both and is sent in the
// query string rather than the path.
LeafFlag Since() {
  return Query("since", "Start date in ISO date format YYYY-MM-DD.").Required().HelpIfEmpty();
}

// Airplays fills three path placeholders (:type, :id, :entity), limits entity to four values and
// limits dateFormat to ISO or UNIX. Markets fills only :type and :id. The list leaf's code2 is
// Required but, unlike the other leaves' required flags, not HelpIfEmpty.
std::vector<LeafRecord> RadioLeaves() {
  return {
      {
          .use = "airplays [flags]",
          .short_help = "Lookup the total radio airplays for a specific asset (artist, album, "
                        "or track) by an entity (country, city, station, track).",
          .long_help = DocSentence("#api-Radio-GetRadioAirplayTotalsEntity"),
          .example = "  sn radio airplays --type=artist --id=3079 --entity=country "
                     "--since=2024-06-17\n"
                     "  sn radio airplays --type=track --id=50621806 --entity=station "
                     "--since=2024-06-17",
          .endpoint = endpoints::kRadioAirplaysEntity,
          .flags = Flags({Asset(),
                          {Path("entity", ":entity",
                                "The entity to retrieve results for. Allowed values: "
                                "'country', 'city', 'station', 'track'")
                               .Allowed({"country", "city", "station", "track"})
                               .Required()
                               .HelpIfEmpty(),
                           Since(),
                           Query("station",
                                 "Specify a Sonaris radio station id to filter results to a "
                                 "single radio station."),
                           Query("limit",
                                 "Maximum number of results to be returned (default: 10, "
                                 "maximum: 100)."),
                           Query("dateFormat",
                                 "The format to return date values. Allowed values: 'ISO', "
                                 "'UNIX' (default: 'ISO'). When ISO, dates are formatted as "
                                 "'YYYY-MM-DD'. When UNIX, dates are formatted as UTC-based "
                                 "Unix time (aka epoch).")
                               .Allowed({"ISO", "UNIX"})}}),
      },
      {
          .use = "markets [flags]",
          .short_help = "Lookup the total number of times an asset (artist, album, or track) "
                        "was played over the radio (aka total airplays) across all broadcast "
                        "markets.",
          .long_help = DocSentence("#api-Radio-GetRadioBroadcastMarketData"),
          .example = "  sn radio markets --type=artist --id=236 --since=2024-06-09\n"
                     "  sn radio markets --type=track --id=50621806 --since=2024-06-09",
          .endpoint = endpoints::kRadioBroadcastMarkets,
          .flags = Flags({Asset(), {Since()}}),
      },
      {
          .use = "list [flags]",
          .short_help = "Lookup the list of covered radio stations by country.",
          .long_help = DocSentence("#api-Radio-GetRadioStationListForCountry"),
          .example = "  sn radio list --code2=US\n  sn radio list --code2=DE",
          .endpoint = endpoints::kRadioList,
          .flags = {Query("code2", "Filter by country code in ISO Alpha-2 format.").Required()},
      },
  };
}

}  // namespace

// .leaves is given the RadioLeaves function, not a vector it returned.
GroupRecord RadioGroup() {
  return {
      .name = "radio",
      .short_help = "Lookup information related to radio stations and airplay",
      .leaves = RadioLeaves,
  };
}

}  // namespace sn

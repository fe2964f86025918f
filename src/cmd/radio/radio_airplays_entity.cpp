/*
 * Builds the "radio airplays" leaf command. Run reads type, id, entity and since and passes all
 * four to the emptiness check. It fills :type, :id and :entity into the endpoint path, sends since
 * plus the optional station, limit and dateFormat as query parameters, and issues one GET.
 */
#include "cmd/radio/radio.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// Takes id before type, while the placeholder list puts type first. All three are std::string, so
// the call site must keep the id, type, entity order.
void GetRadioAirplaysByEntity(const std::string& id, const std::string& type,
                              const std::string& entity, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("radio_airplays_entity"),
                         {{":type", type}, {":id", id}, {":entity", entity}}),
                query);
}

void runRadioAirplaysEntity(cli::Command& cmd, const cli::Args& args) {
  const std::string type = GetFlagString(cmd, "type");
  const std::string id = GetFlagString(cmd, "id");
  const std::string entity = GetFlagString(cmd, "entity");
  const std::string since = GetFlagString(cmd, "since");
  // since is the only checked value that goes to the query rather than the path. For example,
  // "--type=track --id=50621806 --entity=station --since=2024-06-17" fills three placeholders and
  // puts since in the query.
  HelpAndExitIfAnyEmpty(cmd, args, {type, id, entity, since});
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"since", "station", "limit", "dateFormat"});
  GetRadioAirplaysByEntity(id, type, entity, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewRadioAirplaysEntityCommand() {
  // The third field is true for exactly the four flags run checks and false for station, limit and
  // dateFormat. The allowed values for type, entity and dateFormat appear only in the help text.
  return NewLeafCommand({
      .use = "airplays [flags]",
      .short_help = "Lookup the total radio airplays for a specific asset (artist, album, or "
                    "track) by an entity (country, city, station, track).",
      .long_help = DocSentence("#api-Radio-GetRadioAirplayTotalsEntity"),
      .example = "  sn radio airplays --type=artist --id=3079 --entity=country --since=2024-06-17\n"
                 "  sn radio airplays --type=track --id=50621806 --entity=station "
                 "--since=2024-06-17",
      .run = runRadioAirplaysEntity,
      .flags = {{"type", "", true,
                 "The content asset type for a specific asset id. Allowed values: 'artist', "
                 "'track', 'album'"},
                {"id", "", true,
                 "Sonaris id for the specific asset (e.g. artist_id, track_id, album_id)."},
                {"entity", "", true,
                 "The entity to retrieve results for. Allowed values: 'country', 'city', "
                 "'station', 'track'"},
                {"since", "", true, "Start date in ISO date format YYYY-MM-DD."},
                {"station", "", false,
                 "Specify a Sonaris radio station id to filter results to a single radio "
                 "station."},
                {"limit", "", false,
                 "Maximum number of results to be returned (default: 10, maximum: 100)."},
                {"dateFormat", "", false,
                 "The format to return date values. Allowed values: 'ISO', 'UNIX' (default: "
                 "'ISO'). When ISO, dates are formatted as 'YYYY-MM-DD'. When UNIX, dates are "
                 "formatted as UTC-based Unix time (aka epoch)."}},
  });
}

}  // namespace sn

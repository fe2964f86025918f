/*
 * Defines the list leaf of the radio group. Its run function builds a query from the code2 flag
 * and passes it to a GET request on the path EndpointPath gives for radio_list.
 */
#include "cmd/radio/radio.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// Sends the query as it stands; the request's own handling of output and errors decides what the
// user sees.
void GetRadioList(const QueryMap& query) {
  APIGetRequest(std::string(EndpointPath("radio_list")), query);
}

void runRadioList(cli::Command& cmd, const cli::Args&) {
  QueryMap query;
  // The flag's default is the empty string; JsonAddIfNotEmpty decides whether code2 goes into the
  // query.
  JsonAddIfNotEmpty(query, "code2", GetFlagString(cmd, "code2"));
  GetRadioList(query);
}

}  // namespace

// Each example runs one lookup per country code.
std::unique_ptr<cli::Command> NewRadioListCommand() {
  return NewLeafCommand({
      .use = "list [flags]",
      .short_help = "Lookup the list of covered radio stations by country.",
      .long_help = DocSentence("#api-Radio-GetRadioStationListForCountry"),
      .example = "  sn radio list --code2=US\n  sn radio list --code2=DE",
      .run = runRadioList,
      .flags = {{"code2", "", true, "Filter by country code in ISO Alpha-2 format."}},
  });
}

}  // namespace sn

/*
 * Builds the genre list leaf command. Its handler ignores positional arguments and sends one GET
 * request to the genres_list path, with name as the only possible query parameter.
 */
#include "cmd/genres/genres.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void runGenresList(cli::Command& cmd, const cli::Args&) {
  QueryMap query;
  JsonAddIfNotEmpty(query, "name", GetFlagString(cmd, "name"));
  APIGetRequest(std::string(EndpointPath("genres_list")), query);  // GetGenresList
}

}  // namespace

std::unique_ptr<cli::Command> NewGenresListCommand() {
  return NewLeafCommand({
      .use = "list",
      .short_help = "Lookup the list of Sonaris genres.",
      .long_help = DocSentence("#api-Search-Genres"),
      .example = "  sn genres list\n  sn genres list --name=hip-hop",
      .run = runGenresList,
      .flags = {{"name", "", false, "Optional genre name to filter by."}},
  });
}

}  // namespace sn

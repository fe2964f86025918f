/*
 * Builds the genre lookup leaf command. Its handler reads the id flag, passes it to
 * HelpAndExitIfAnyEmpty, and sends one GET request to the genres_get path with :id filled. No
 * query string is sent.
 */
#include "cmd/genres/genres.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetGenre(const std::string& id) {
  APIGetRequest(FillPath(EndpointPath("genres_get"), {{":id", id}}));
}

void runGenresGet(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  GetGenre(id);
}

}  // namespace

std::unique_ptr<cli::Command> NewGenresGetCommand() {
  return NewLeafCommand({
      .use = "get [flags]",
      .short_help = "Lookup a genre name by id",
      .example = "  sn genres get --id=462945",
      .run = runGenresGet,
      .flags = {{"id", "", true, "Sonaris genre id"}},
  });
}

}  // namespace sn

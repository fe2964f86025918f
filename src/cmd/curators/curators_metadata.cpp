/*
 * Builds the curator metadata leaf command. Its handler reads the id and platform flags and passes
 * both to HelpAndExitIfAnyEmpty. It then sends one GET request to the curators_metadata endpoint
 * path, with :id and :platform filled from those flags. No query parameters are sent.
 */
#include "cmd/curators/curators.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetCurator(const std::string& id, const std::string& platform) {
  APIGetRequest(
      FillPath(EndpointPath("curators_metadata"), {{":id", id}, {":platform", platform}}));
}

void runCuratorsMetadata(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string platform = GetFlagString(cmd, "platform");
  HelpAndExitIfAnyEmpty(cmd, args, {id, platform});
  GetCurator(id, platform);
}

}  // namespace

std::unique_ptr<cli::Command> NewCuratorsMetadataCommand() {
  return NewLeafCommand({
      .use = "metadata [flags]",
      .short_help = "Lookup a curator",
      .example = "  sn curators metadata --id=2 --platform=spotify",
      .run = runCuratorsMetadata,
      .flags = {{"id", "", true, "Sonaris curator id"},
                {"platform", "", true,
                 "Streaming platform. Allowed values: 'spotify', 'applemusic', 'deezer'"}},
  });
}

}  // namespace sn

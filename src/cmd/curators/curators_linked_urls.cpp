/*
 * Builds the curators "urls" leaf: it needs a curator id and platform, shows help if either is
 * empty, and sends a GET to the filled curators_linked_urls path with no query map.
 */
#include "cmd/curators/curators.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// No query is passed, so the request carries only what the path holds.
void GetCuratorURLs(const std::string& id, const std::string& platform) {
  APIGetRequest(
      FillPath(EndpointPath("curators_linked_urls"), {{":id", id}, {":platform", platform}}));
}

void runCuratorsLinkedUrls(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  const std::string platform = GetFlagString(cmd, "platform");
  // Both values go into the path, so both must be set before FillPath runs.
  HelpAndExitIfAnyEmpty(cmd, args, {id, platform});
  GetCuratorURLs(id, platform);
}

}  // namespace

std::unique_ptr<cli::Command> NewCuratorsLinkedUrlsCommand() {
  return NewLeafCommand({
      .use = "urls [flags]",
      .short_help = "Lookup linked social and streaming URLs for this curator.",
      .example = "  sn curators urls --id=115196 --platform=spotify",
      .run = runCuratorsLinkedUrls,
      .flags = {{"id", "", true, "Sonaris curator id"},
                {"platform", "", true,
                 "Streaming platform. Allowed values: 'spotify', 'applemusic', 'deezer'"}},
  });
}

}  // namespace sn

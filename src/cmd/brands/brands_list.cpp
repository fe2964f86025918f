/*
 * Builds the command that fetches the list of brands with a GET to the brands_list endpoint and an
 * empty query.
 */
#include "cmd/brands/brands.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

// Both parameters go unused: every run sends the same request.
void runBrandsList(cli::Command&, const cli::Args&) {
  APIGetRequest(std::string(EndpointPath("brands_list")), QueryMap{});  // GetBrandList
}

}  // namespace

std::unique_ptr<cli::Command> NewBrandsListCommand() {
  return NewLeafCommand({
      .use = "list",
      .short_help = "Get a list of all brands.",
      .long_help = DocSentence("#api-Brand-GetBrandNames"),
      .example = "  sn brands list",
      .run = runBrandsList,
  });
}

}  // namespace sn

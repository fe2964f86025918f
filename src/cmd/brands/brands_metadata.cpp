/*
 * Builds the brand metadata command, whose run sends a GET for one brand with its id placed in the
 * endpoint path and optional sorting and paging flags in the query.
 */
#include "cmd/brands/brands.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetBrand(const std::string& id, const QueryMap& query) {
  // FillPath replaces the :id placeholder of the brands_metadata path with the id, so --id=138
  // gives a path with 138 in that place.
  APIGetRequest(FillPath(EndpointPath("brands_metadata"), {{":id", id}}), query);
}

void runBrandsMetadata(cli::Command& cmd, const cli::Args& args) {
  const std::string id = GetFlagString(cmd, "id");
  // The id is passed to HelpAndExitIfAnyEmpty before the query or the request is built.
  HelpAndExitIfAnyEmpty(cmd, args, {id});
  QueryMap query;
  AddFlagsToQuery(cmd, query, {"sortColumn", "sortOrderDesc", "limit", "offset"});
  GetBrand(id, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewBrandsMetadataCommand() {
  return NewLeafCommand({
      .use = "metadata [flags]",
      .short_help = "Get information for a specific brand.",
      .long_help = DocSentence("#api-Brand-GetBrandInfo"),
      .example = "  sn brands metadata --id=138",
      .run = runBrandsMetadata,
      .flags = {{"id", "", true, "Sonaris brand id"},
                {"sortColumn", "", false,
                 "Sort results by a specific property. Allowed values: 'followers', 'likers', 'follower_overlap', 'liker_overlap', 'follower_affinity', 'liker_affinity' (default: 'followers')"},
                {"sortOrderDesc", "", false, "Sort results in descending order (default: 'true')"},
                StandardLimit(), StandardOffset()},
  });
}

}  // namespace sn

/*
 * Builds the list-by-interest command, whose run copies the sortColumn flag into a query and sends
 * a GET to the brands_list_by_interest endpoint.
 */
#include "cmd/brands/brands.h"
#include "lib/helpers/command_helpers.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void runBrandsListByInterest(cli::Command& cmd, const cli::Args&) {
  QueryMap query;
  // Only sortColumn is listed, so no other flag reaches the query.
  AddFlagsToQuery(cmd, query, {"sortColumn"});
  // GetBrandListByInterest
  APIGetRequest(std::string(EndpointPath("brands_list_by_interest")), query);
}

}  // namespace

// The second example line is indented by a tab, as published.
std::unique_ptr<cli::Command> NewBrandsListByInterestCommand() {
  // sortColumn is declared with false in its third field, where the metadata command's required id
  // has true.
  return NewLeafCommand({
      .use = "list-by-interest [flags]",
      .short_help = "Get a list of all brands by interest, sorted by a stat.",
      .long_help = DocSentence("#api-Brand-GetBrandList"),
      .example = "  sn brands list-by-interest\n\tsn brands list-by-interest --sortColumn=likers",
      .run = runBrandsListByInterest,
      .flags = {{"sortColumn", "", false,
                 "Statistic to sort by. Allowed values: 'followers', 'likers' (default: 'followers')"}},
  });
}

}  // namespace sn

/*
 * Declares the brands commands as data: each leaf gives its usage, help, example, endpoint and
 * flags, and the group holds BrandsLeaves as a function, so the leaves are built each time it is
 * called.
 */
#include "cmd/brands/brands.h"

#include "cmd/flag_sets.h"

namespace sn {
namespace {

// The list leaf takes no flags; list-by-interest takes one sortColumn query limited to two values;
// metadata fills the path's :id from a required id flag and adds sorting, limit and offset to the
// query.
std::vector<LeafRecord> BrandsLeaves() {
  return {
      {
          .use = "list",
          .short_help = "Get a list of all brands.",
          .long_help = DocSentence("#api-Brand-GetBrandNames"),
          .example = "  sn brands list",
          .endpoint = endpoints::kBrandsList,
      },
      {
          // The second example line is indented by a tab, as published.
          .use = "list-by-interest [flags]",
          .short_help = "Get a list of all brands by interest, sorted by a stat.",
          .long_help = DocSentence("#api-Brand-GetBrandList"),
          .example = "  sn brands list-by-interest\n"
                     "\tsn brands list-by-interest --sortColumn=likers",
          .endpoint = endpoints::kBrandsListByInterest,
          .flags = {Query("sortColumn",
                          "Statistic to sort by. Allowed values: 'followers', 'likers' "
                          "(default: 'followers')")
                        .Allowed({"followers", "likers"})},
      },
      {
          .use = "metadata [flags]",
          .short_help = "Get information for a specific brand.",
          .long_help = DocSentence("#api-Brand-GetBrandInfo"),
          .example = "  sn brands metadata --id=138",
          .endpoint = endpoints::kBrandsMetadata,
          .flags = {Path("id", ":id", "Sonaris brand id").Required().HelpIfEmpty(),
                    Query("sortColumn",
                          "Sort results by a specific property. Allowed values: 'followers', "
                          "'likers', 'follower_overlap', 'liker_overlap', "
                          "'follower_affinity', 'liker_affinity' (default: 'followers')")
                        .Allowed({"followers", "likers", "follower_overlap", "liker_overlap",
                                  "follower_affinity", "liker_affinity"}),
                    Query("sortOrderDesc", "Sort results in descending order (default: 'true')"),
                    StandardLimit(), StandardOffset()},
      },
  };
}

}  // namespace

// No long help is set for this group, unlike the charts group, whose long help points at the API
// documentation.
GroupRecord BrandsGroup() {
  return {
      .name = "brands",
      .short_help = "Lookup information related to brands",
      .leaves = BrandsLeaves,
  };
}

}  // namespace sn

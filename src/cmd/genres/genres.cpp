/*
 * Describes the genres group as data for the generic leaf builder. The get leaf fills :id from a
 * required flag and shows help when it is empty. The list leaf sends name as a query parameter
 * only when it is given.
 */
#include "cmd/genres/genres.h"

namespace sn {
namespace {

std::vector<LeafRecord> GenresLeaves() {
  return {
      {
          // Without a Long text, help opens with the Short one.
          .use = "get [flags]",
          .short_help = "Lookup a genre name by id",
          .example = "  sn genres get --id=462945",
          .endpoint = endpoints::kGenresGet,
          .flags = {Path("id", ":id", "Sonaris genre id").Required().HelpIfEmpty()},
      },
      {
          .use = "list",
          .short_help = "Lookup the list of Sonaris genres.",
          .long_help = DocSentence("#api-Search-Genres"),
          .example = "  sn genres list\n  sn genres list --name=hip-hop",
          .endpoint = endpoints::kGenresList,
          .flags = {Query("name", "Optional genre name to filter by.")},
      },
  };
}

}  // namespace

GroupRecord GenresGroup() {
  return {
      .name = "genres",
      .short_help = "Lookup Sonaris genre names and ids",
      .leaves = GenresLeaves,
  };
}

}  // namespace sn

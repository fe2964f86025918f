/*
 * Collects the command groups by calling each group's maker function, and decides which groups a
 * command line reaches so that only those groups need their leaves built.
 */
#include "cmd/command_groups.h"

#include <algorithm>

#include "cmd/albums/albums.h"
#include "cmd/artists/artists.h"
#include "cmd/brands/brands.h"
#include "cmd/charts/charts.h"
#include "cmd/cities/cities.h"
#include "cmd/curators/curators.h"
#include "cmd/genres/genres.h"
#include "cmd/playlists/playlists.h"
#include "cmd/radio/radio.h"
#include "cmd/tools/tools.h"
#include "cmd/tracks/tracks.h"

namespace sn {

std::vector<GroupRecord> CommandGroups() {
  // Built in place: a braced list would copy every record once more.
  std::vector<GroupRecord> groups;
  // The groups come out in the order of this list; the tools are not among them.
  for (GroupRecord (*make)() :
       {AlbumsGroup, ArtistsGroup, BrandsGroup, ChartsGroup, CitiesGroup, CuratorsGroup,
        GenresGroup, PlaylistsGroup, RadioGroup, TracksGroup}) {
    groups.push_back(make());
  }
  return groups;
}

// The lambda copies args, so the returned filter stays valid after the caller's args are gone.
// Example: for args {"cities", "top-tracks"} it returns true for "cities" and false for
// "curators". If any tool marked every_group is named, EveryGroup is returned instead.
GroupFilter GroupsReachedBy(const cli::Args& args) {
  const auto named = [args](std::string_view word) {
    return std::find(args.begin(), args.end(), word) != args.end();
  };
  for (const ToolRecord& tool : Tools()) {
    if (tool.every_group && named(tool.name)) return EveryGroup;
  }
  return named;
}

}  // namespace sn

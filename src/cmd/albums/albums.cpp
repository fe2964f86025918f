/*
 * Describes the albums command group as data rather than code. Each LeafRecord gives a command's
 * usage, help texts, example, endpoint and flag list. Each Path flag pairs a flag name with a
 * placeholder such as ":id". fixed_path supplies placeholder values that no flag sets. AlbumsGroup
 * hands the group its name, short help and the function that builds these records.
 */
#include "cmd/albums/albums.h"

#include "cmd/flag_sets.h"

namespace sn {
namespace {

// Every call builds a fresh flag, so each leaf gets its own copy of the same definition.
LeafFlag AlbumId() { return Path("id", ":id", "Sonaris album id").Required().HelpIfEmpty(); }

// The help strings repeat each Allowed list by hand, so a change to the allowed values means
// editing both.
std::vector<LeafRecord> AlbumsLeaves() {
  // Records are listed alphabetically by command name: charts, metadata, playlists, stats, tracks.
  return {
      {
          .use = "charts [flags]",
          .short_help = "Get the charts for this album.",
          .long_help = DocSentence("#api-Album-getAlbumCharts"),
          .example = "  sn albums charts --platform=applemusic --id=35317628 --since "
                     "2024-06-01 --until 2024-06-30",
          .endpoint = endpoints::kAlbumsCharts,
          // The service calls the chart platform the album's chart "type".
          .flags = {Path("platform", ":type",
                         "The chart platform (aka \"type\" in API). Allowed values: "
                         "'applemusic', 'itunes', 'amazon'")
                        .Allowed({"applemusic", "itunes", "amazon"})
                        .Required()
                        .HelpIfEmpty(),
                    AlbumId(), StandardSince(), StandardUntil()},
      },
      {
          // Without a Long text, help opens with the Short one.
          .use = "metadata [flags]",
          .short_help = "Lookup a specific album",
          .example = "  sn albums metadata --id=3911589",
          .endpoint = endpoints::kAlbumsMetadata,
          .flags = {AlbumId()},
      },
      {
          .use = "playlists [flags]",
          .short_help = "Get the playlists for a specific album.",
          .long_help = DocSentence("#api-Album-GetPlaylistsByAlbums"),
          .example = "  sn albums playlists --id=35317628 --platform=spotify --status=current",
          .endpoint = endpoints::kAlbumsPlaylists,
          .flags = Flags({{AlbumId(),
                           Path("platform", ":platform",
                                "Filter by streaming platform. Allowed values: 'spotify', "
                                "'applemusic', 'deezer', 'amazon' (default: 'spotify')")
                               .Allowed(SpotifyAppleDeezerAmazon())
                               .Required()
                               .HelpIfEmpty(),
                           Path("status", ":status",
                                "Playlist status. Allowed values: 'current', 'past' "
                                "(default: 'current')")
                               .Allowed(CurrentOrPast())
                               .Default("current")
                               .Required()
                               .HelpIfEmpty(),
                           StandardSince(), StandardUntil(), StandardLimit().Default("10"),
                           StandardOffset().UsageSuffix("\n\n")},
                          PlaylistTypeFilters("\n\n")}),
      },
      {
          .use = "stats [flags]",
          .short_help =
              "Get Spotify popularity statistics (aka follower counts) for a specific album.",
          .long_help = DocSentence("#api-Album-GetCurrentPopularityByAlbum"),
          .example = "  sn albums stats --id=6382276",
          .endpoint = endpoints::kAlbumsStats,
          .flags = {AlbumId(), StandardSince(), StandardUntil(), StandardLatest()},
          // The endpoint takes a platform and a statistic, but this command only ever
          // asks for Spotify follower counts.
          .fixed_path = {{":platform", "spotify"}, {":stats", "followers"}},
      },
      {
          .use = "tracks [flags]",
          .short_help = "Get the tracks for a specific album.",
          .long_help = DocSentence("#api-Album-GetAlbumTracks"),
          .example = "  sn albums tracks --id=35317628",
          .endpoint = endpoints::kAlbumsTracks,
          .flags = {AlbumId()},
      },
  };
}

}  // namespace

// .leaves is given the function AlbumsLeaves itself, not its result, so the records are built only
// when it is called.
GroupRecord AlbumsGroup() {
  return {
      .name = "albums",
      .short_help = "Lookup information related to albums",
      .leaves = AlbumsLeaves,
  };
}

}  // namespace sn

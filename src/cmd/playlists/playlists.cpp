/*
 * Describes the playlists group as data: ten leaf records for the generic leaf builder, nine of
 * them written here plus the one PlaylistsList returns. Small helpers keep repeated flags
 * identical. RequiredPath derives each placeholder from the flag name, and AssetId and
 * PlaylistOrDomainId both fill :id with different usage texts. Storefront is an optional query,
 * and ProgressFlags is the list that journey and progression share. Shared allowed-value lists and
 * the standard date and paging flags come from flag_sets.
 */
#include "cmd/playlists/playlists.h"

#include <string>
#include <utility>

#include "cmd/flag_sets.h"

namespace sn {
namespace {

// A required path value that shows help when empty.
LeafFlag RequiredPath(std::string name, std::string usage) {
  // The placeholder is built before name is moved; for example, "platform" gives ":platform".
  // Every flag made here is required and shows the command's help when empty.
  std::string placeholder = ":" + name;
  return Path(std::move(name), std::move(placeholder), std::move(usage)).Required().HelpIfEmpty();
}

// A Sonaris artist, track or album id.
LeafFlag AssetId() {
  // Used by evolution, journey, progression and tracks, always under the name id and the
  // placeholder :id.
  return RequiredPath("id",
                      "Sonaris id for the specific asset (e.g. artist_id, track_id, album_id).");
}

// Used by last-updated, snapshot and stats, whose id may be either kind of playlist id. The value
// goes into :id as given.
LeafFlag PlaylistOrDomainId() {
  return RequiredPath("id",
                      "Sonaris playlist id or the platform playlist id. Format of the id varies "
                      "across platforms (see API documentation).");
}

// Sent only when given, and any value is passed through. With no allowed list, help takes its
// examples from the usage text, which ends in an ellipsis.
LeafFlag Storefront() {
  return Query("storefront",
               "Apple Music Storefront (required when platform=applemusic). Allowed values: 'us', "
               "'ca', 'br', 'de', 'gb', ...");
}

// The journey and the progression of a playlist take the same flags and
// query; only their endpoint differs.
std::vector<LeafFlag> ProgressFlags() {
  // Each call returns a fresh vector, so journey and progression each own a separate copy.
  // Platform comes first, then id, so help lists them in that order. The offset flag is a
  // query-role flag named offset, which lets both commands accept --all.
  return {
      RequiredPath("platform",
                   "Streaming platform. Allowed values: 'spotify', 'applemusic', 'deezer'.")
          .Allowed(SpotifyAppleDeezer()),
      AssetId(),
      Query("sortColumn",
            "The column to sort by. Allowed values: 'overlap', 'followers' (default: 'overlap')")
          .Allowed({"overlap", "followers"}),
      Query("sortOrderDesc",
            "True to sort results in descending order, false otherwise. Allowed values: 'true', "
            "'false' (default: 'true')")
          .Allowed(TrueFalse()),
      StandardLimit(),
      PagingOffset(),
  };
}

// NewGroupCommand adds the leaves in this order. Leaves with a query-role offset flag (journey,
// progression, similar, tracks) accept --all. Evolution, last-updated, metadata, snapshot and
// stats refuse it with an error.
std::vector<LeafRecord> PlaylistsLeaves() {
  // Evolution fills :type from an artist, track or album choice. Tracks maps its status flag to
  // the :span placeholder with default current, so :span is filled when status is omitted.
  // Last-updated lists seven platforms inline, including itunes and boomplay, which no shared list
  // holds; stats allows only spotify, deezer and youtube. Similar declares its own storefront
  // query with uppercase examples instead of using Storefront(). Metadata and similar declare id
  // before platform, while the others put platform first, which sets their order in help.
  return {
      {
          .use = "evolution [flags]",
          .short_help = "Get the evolution of playlists for a specific artist, track, or album.",
          .long_help = DocSentence("#api-Playlist-GetEvolution"),
          .example = "  sn playlists evolution --type=artist --id=5408",
          .endpoint = endpoints::kPlaylistsEvolution,
          .flags = {RequiredPath("type",
                                 "The content asset type for a specific asset id. Allowed "
                                 "values: 'artist', 'track', 'album'")
                        .Allowed(AssetTypes()),
                    AssetId(), StandardSince(), StandardUntil()},
      },
      {
          .use = "journey [flags]",
          .short_help = "Get the journey information for a specific playlist.",
          .long_help = DocSentence("#api-Playlist-GetPlaylistJourneyProgress"),
          .example = "  sn playlists journey --platform=deezer --id=1189520191\n"
                     "  sn playlists journey --platform=spotify --id=1189520191 "
                     "--sortColumn=followers",
          .endpoint = endpoints::kPlaylistsJourney,
          .flags = ProgressFlags(),
      },
      {
          .use = "last-updated [flags]",
          .short_help = "Get the last updated timestamps for a specific playlist.",
          .long_help = DocSentence("#api-Playlist-GetPlaylistLastUpdatedProgress"),
          .example = "  sn playlists last-updated --platform=spotify --id=848051\n"
                     "  sn playlists last-updated --platform=deezer --id=63141574\n"
                     "  sn playlists last-updated --platform=applemusic --id=76761 "
                     "--storefront=us",
          .endpoint = endpoints::kPlaylistsLastUpdated,
          .flags = {RequiredPath("platform",
                                 "Streaming platform. Allowed values: 'spotify', "
                                 "'applemusic', 'itunes', 'deezer', 'amazon', 'youtube', "
                                 "'boomplay'.")
                        .Allowed({"spotify", "applemusic", "itunes", "deezer", "amazon", "youtube",
                                  "boomplay"}),
                    PlaylistOrDomainId(), Storefront()},
      },
      {
          .use = "metadata [flags]",
          .short_help = "Lookup a playlist by platform and Sonaris playlist id",
          .long_help = DocSentence("#api-Playlist-GetPlaylistMetadata"),
          .example = "  sn playlists metadata --id=1644742 --platform=spotify",
          .endpoint = endpoints::kPlaylistsMetadata,
          .flags = {RequiredPath("id", "Sonaris playlist id"),
                    RequiredPath("platform",
                                 "Streaming platform. Allowed values: 'spotify', "
                                 "'applemusic', 'deezer', 'amazon', 'youtube'")
                        .Allowed(SpotifyAppleDeezerAmazonYoutube())},
      },
      {
          .use = "progression [flags]",
          .short_help = "Get the progression information for a specific playlist.",
          .long_help = DocSentence("#api-Playlist-GetPlaylistProgressionProgress"),
          .example = "  sn playlists progression --platform=deezer --id=1189520191\n"
                     "  sn playlists progression --platform=spotify --id=1189520191 "
                     "--sortColumn=followers",
          .endpoint = endpoints::kPlaylistsProgression,
          .flags = ProgressFlags(),
      },
      {
          .use = "similar [flags]",
          .short_help = "Get other playlists that are similar to a specific playlist.",
          .long_help = DocSentence("#api-Recommendation-GetSimilarPlaylists"),
          .example = "  sn playlists similar --id=179228 --platform=spotify",
          .endpoint = endpoints::kPlaylistsSimilar,
          .flags = {RequiredPath("id", "Sonaris playlist id"),
                    RequiredPath("platform",
                                 "Streaming platform. Allowed values: 'spotify', "
                                 "'applemusic', 'deezer'")
                        .Allowed(SpotifyAppleDeezer()),
                    Query("storefront",
                          "Apple Music Storefront (required when platform=applemusic). "
                          "Allowed values: 'US', 'CA', ..."),
                    Query("indie",
                          "Filter by whether the playlist was curated by major labels or not "
                          "(only applies when platform=spotify). Allowed values: 'true', "
                          "'false'")
                        .Allowed(TrueFalse()),
                    StandardLimit(), StandardOffset()},
      },
      {
          .use = "snapshot [flags]",
          .short_help = "Get the last updated timestamps for a specific playlist.",
          .long_help = DocSentence("#api-Playlist-GetPlaylistSnapshotProgress"),
          .example = "  sn playlists snapshot --platform=spotify --id=179228 --date=2018-10-01",
          .endpoint = endpoints::kPlaylistsSnapshot,
          .flags = {RequiredPath("platform",
                                 "Streaming platform. Allowed values: 'spotify', "
                                 "'applemusic', 'deezer', 'amazon'.")
                        .Allowed(SpotifyAppleDeezerAmazon()),
                    PlaylistOrDomainId(),
                    // Required, yet it may be given empty.
                    Query("date", "The date of the playlist snapshot.").Required(), Storefront()},
      },
      {
          .use = "stats [flags]",
          .short_help = "Get various statistics for a specific playlist.",
          .long_help = DocSentence("#api-Playlist-GetPlaylistStats"),
          .example = "  sn playlists stats --platform=spotify --id=179228 --since=2023-06-09 "
                     "--until=2023-06-17",
          .endpoint = endpoints::kPlaylistsStats,
          .flags = {RequiredPath("platform",
                                 "Streaming platform. Allowed values: 'spotify', 'deezer', "
                                 "'youtube'.")
                        .Allowed({"spotify", "deezer", "youtube"}),
                    PlaylistOrDomainId(), StandardSince(), StandardUntil()},
      },
      {
          .use = "tracks [flags]",
          .short_help = "Get the tracks for a specific playlist.",
          .long_help = DocSentence("#api-Playlist-GetTracksByPlaylist"),
          .example = "  sn playlists tracks --platform=spotify --id=179228\n"
                     "  sn playlists tracks --platform=spotify --id=1645060 --status=past",
          .endpoint = endpoints::kPlaylistsTracks,
          .flags = {RequiredPath("platform",
                                 "Streaming platform. Allowed values: 'spotify', "
                                 "'applemusic', 'deezer'.")
                        .Allowed(SpotifyAppleDeezer()),
                    AssetId(),
                    Path("status", ":span",
                         "Playlist timespan status (aka \"span\" in API). Allowed values: "
                         "'current', 'past' (default: 'current')")
                        .Allowed(CurrentOrPast())
                        .Default("current"),
                    Storefront(),
                    Query("withDetails",
                          "If true, returns additional details for artists, album, and audio "
                          "features. Allowed values: 'true', 'false' (default: 'true')")
                        .Allowed(TrueFalse()),
                    StandardSince(), StandardUntil(), StandardLimit(), PagingOffset()},
      },
      PlaylistsList(),
  };
}

}  // namespace

// Only the group's name, short text and leaves function are set; long_help stays empty.
GroupRecord PlaylistsGroup() {
  return {
      .name = "playlists",
      .short_help = "Lookup information related to playlists",
      .leaves = PlaylistsLeaves,
  };
}

}  // namespace sn

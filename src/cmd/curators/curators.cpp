/*
 * Declares the curators group as five leaf records, each with a usage line, endpoint and flag
 * table. Path flags fill placeholders such as :id, :platform and :source in the endpoint path, and
 * query flags become query keys. Small builders share the id, platform and sort flags among the
 * leaves. fan-metrics joins its own three path flags with StatsSeries(StatsField()) through
 * Flags(...). No leaf sets a hook, so each one's request comes from its flags alone.
 */
#include "cmd/curators/curators.h"

#include "cmd/flag_sets.h"

namespace sn {
namespace {

// Used by four of the five leaves, all except list. It maps --id onto :id, is required, and shows
// help when empty.
LeafFlag CuratorId() { return Path("id", ":id", "Sonaris curator id").Required().HelpIfEmpty(); }

// The shared platform flag for urls and metadata: it fills :platform and allows only the values
// from SpotifyAppleDeezer(). fan-metrics and list write their own platform flags with other value
// lists. playlists repeats the same allowed values but uses its own usage text.
LeafFlag CuratorPlatform() {
  // Empty input shows help, so :platform is never filled with an empty string for these leaves.
  return Path("platform", ":platform",
              "Streaming platform. Allowed values: 'spotify', 'applemusic', 'deezer'")
      .Allowed(SpotifyAppleDeezer())
      .Required()
      .HelpIfEmpty();
}

// Shared by list and playlists; no Allowed list is set, so the value is not checked against a
// fixed set.
LeafFlag CuratorSortColumn() {
  return Query("sortColumn",
               "Sort results by a specific metric (see API documentation for full list)");
}

// Like sortColumn, it has no Allowed list, unlike the true/false filters on the list leaf.
LeafFlag CuratorSortOrderDesc() {
  return Query("sortOrderDesc", "Sort results in descending order");
}

// The five leaves differ in how strict they are. fan-metrics requires three path flags (id,
// platform, source), and each shows help when empty. Its platform list adds 'itunes' to the usual
// three. list requires a platform but does not show help for an empty one. Its eight boolean
// filters are limited to TrueFalse(), while code2 is free text. urls and metadata carry no long
// help text.
std::vector<LeafRecord> CuratorsLeaves() {
  return {
      {
          .use = "fan-metrics [flags]",
          .short_help = "Lookup a list of curators based on various params.",
          .long_help = DocSentence("#api-Curator-GetCuratorStat"),
          .example = "  sn curators fan-metrics --id=324010 --platform=spotify "
                     "--source=spotify\n"
                     "  sn curators fan-metrics --id=324010 --platform=applemusic "
                     "--source=spotify",
          .endpoint = endpoints::kCuratorsFanMetrics,
          .flags =
              Flags({{CuratorId(),
                      Path("platform", ":platform",
                           "Streaming platform. Note 'applemusic' and 'itunes' return the same "
                           "data. Allowed values: 'spotify', 'applemusic', 'itunes', 'deezer'")
                          .Allowed({"spotify", "applemusic", "itunes", "deezer"})
                          .Required()
                          .HelpIfEmpty(),
                      Path("source", ":source",
                           "Filter by data source for fans. Allowed values: 'spotify', "
                           "'facebook', 'twitter', 'youtube_channel', 'instagram', 'tiktok")
                          .Allowed({"spotify", "facebook", "twitter", "youtube_channel",
                                    "instagram", "tiktok"})
                          .Required()
                          .HelpIfEmpty()},
                     StatsSeries(StatsField())}),
      },
      {
          .use = "urls [flags]",
          .short_help = "Lookup linked social and streaming URLs for this curator.",
          .example = "  sn curators urls --id=115196 --platform=spotify",
          .endpoint = endpoints::kCuratorsLinkedUrls,
          .flags = {CuratorId(), CuratorPlatform()},
      },
      {
          .use = "list",
          .short_help = "Lookup a list of curators based on various params.",
          .long_help = DocSentence("#api-Curator-GetPlaylistCuratorList"),
          .example = "  sn curators list --platform=spotify\n"
                     "  sn curators list --platform=youtube --editorial=false "
                     "--popularIndie=false",
          .endpoint = endpoints::kCuratorsList,
          // No help here: an empty --platform is sent as an empty path segment.
          .flags = {Path("platform", ":platform",
                         "Filter by streaming platform. Allowed values: 'spotify', "
                         "'applemusic', 'deezer', 'itunes', 'youtube', 'amazon'")
                        .Allowed({"spotify", "applemusic", "deezer", "itunes", "youtube", "amazon"})
                        .Required(),
                    StandardLimit(), StandardOffset(), CuratorSortColumn(), CuratorSortOrderDesc(),
                    Query("indie",
                          "If true, returns curators that are not major label, official "
                          "editorial, brand, and popular indie curators. Allowed values: "
                          "'true', 'false'")
                        .Allowed(TrueFalse()),
                    Query("editorial",
                          "If true, returns only official platform curators. Applies only to "
                          "Spotify, Apple Music, Amazon, and YouTube. Allowed values: 'true', "
                          "'false'")
                        .Allowed(TrueFalse()),
                    Query("majorLabel",
                          "If true, returns only major label curators. Applies only to "
                          "Spotify and YouTube. Allowed values: 'true', 'false'")
                        .Allowed(TrueFalse()),
                    Query("popularIndie",
                          "If true, returns only curators that are not official editorial, "
                          "brand, and major label curators. Applies only to Spotify and "
                          "YouTube. Allowed values: 'true', 'false'")
                        .Allowed(TrueFalse()),
                    Query("audiobook",
                          "If true, returns only audiobook curators. Applies only to Spotify "
                          "and YouTube. Allowed values: 'true', 'false'")
                        .Allowed(TrueFalse()),
                    Query("withSocialUrls",
                          "If true, returns only curators with linked social URLs. Applies "
                          "only to Spotify. The actual social URLs are not included in the "
                          "response. Allowed values: 'true', 'false' (default: 'false')")
                        .Allowed(TrueFalse()),
                    Query("code2",
                          "Filter by curator's country code in ISO Alpha-2 format. Applies "
                          "only to Apple Music and YouTube.")},
      },
      {
          .use = "metadata [flags]",
          .short_help = "Lookup a curator",
          .example = "  sn curators metadata --id=2 --platform=spotify",
          .endpoint = endpoints::kCuratorsMetadata,
          .flags = {CuratorId(), CuratorPlatform()},
      },
      {
          .use = "playlists [flags]",
          .short_help = "Lookup playlists created by a curator.",
          .long_help = DocSentence("#api-Curator-GetCuratorPlaylists"),
          .example = "  sn curators playlists --id=133000 --platform=spotify",
          .endpoint = endpoints::kCuratorsPlaylists,
          .flags = {CuratorId(),
                    Path("platform", ":platform",
                         "Filter by streaming platform. Allowed values: 'spotify', "
                         "'applemusic', 'deezer'")
                        .Allowed(SpotifyAppleDeezer())
                        .Required()
                        .HelpIfEmpty(),
                    StandardLimit(), StandardOffset(), CuratorSortColumn(), CuratorSortOrderDesc()},
      },
  };
}

}  // namespace

// The group record hands over the function CuratorsLeaves rather than its result.
GroupRecord CuratorsGroup() {
  return {
      .name = "curators",
      .short_help = "Lookup information related to curators",
      .leaves = CuratorsLeaves,
  };
}

}  // namespace sn

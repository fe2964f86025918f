/*
 * Declares the chart commands as data: each leaf gives its usage, help text, example, endpoint and
 * flags, built from small factories for the flags several charts share. A flag is a query or path
 * parameter refined by chained calls such as Required, Allowed, Default, HelpIfEmpty,
 * HelpUnlessAnyGiven and As, the last of which sets the name the service receives. The group
 * record holds ChartsLeaves as a function, and each call builds the whole list afresh,
 * allowed-value vectors included.
 */
#include "cmd/charts/charts.h"

#include <string>
#include <string_view>
#include <utility>

#include "cmd/flag_sets.h"

namespace sn {

// ChartDate and ChartLatest have external linkage, unlike the helpers in the unnamed namespace
// below. Amazon-music and apple-music, whose long help asks for date or latest, use both, as do
// deezer, shazam, soundcloud and the Spotify charts.
LeafFlag ChartDate() { return ChartingDate().HelpUnlessAnyGiven(); }

// Itunes, youtube and twitch chain Default("true") onto it; beatport instead uses StandardLatest
// with that default and without HelpUnlessAnyGiven.
LeafFlag ChartLatest() { return StandardLatest().HelpUnlessAnyGiven(); }

namespace {

// Allowed values that several charts share.
std::vector<std::string> TracksAlbumsVideos() { return {"tracks", "albums", "videos"}; }
// Allowed both for airplay's path chart type and for the type query of spotify-artists.
std::vector<std::string> ArtistChartTypes() {
  return {"monthly_listeners", "popularity", "followers", "playlist_count", "playlist_reach"};
}
// The durations of airplay and the intervals of spotify-tracks.
std::vector<std::string> DailyWeekly() { return {"daily", "weekly"}; }
// The intervals of spotify-artists and the durations of twitch.
std::vector<std::string> DailyWeeklyMonthly() { return {"daily", "weekly", "monthly"}; }

// The chart type that names the chart in the path.
LeafFlag ChartType(std::string usage) {
  // The flag is named type but fills the :chart_type placeholder of the path; every caller adds
  // Allowed, and all but itunes and youtube add HelpIfEmpty.
  return Path("type", ":chart_type", std::move(usage)).Required();
}

// The query name varies: country_code for airplay and apple-music, code2 for amazon-music; the
// usage text is the same for each.
LeafFlag ChartCountry(std::string name) {
  return Query(std::move(name),
               "Filter by chart's country code in ISO Alpha-2 format. Allowed values: 'GLOBAL', "
               "'US', 'JP', 'DE', 'CA', ...");
}

// A required country_code without HelpIfEmpty, as itunes and youtube take it.
LeafFlag RequiredCountry() {
  return Query("country_code",
               "Filter by country code in ISO Alpha-2 format. Allowed values: 'US', 'JP', ...")
      .Required();
}

// Shared by shazam, where it describes a query flag, and shazam-cities, where the country code is
// a path flag filling :country_code.
std::string ShazamCountryUsage() {
  return "Filter by chart's country code in ISO Alpha-2 format. Allowed values: 'GLOBAL', "
         "'US', 'FR', 'JP', 'DE', ...";
}

// The chart date's wording without the hint about "latest"; some charts end it with a stop.
LeafFlag BareChartDate(std::string_view end) {
  // end is appended to the usage, so itunes and youtube, which pass ".", end it with a full stop,
  // while airplay, passing "", has none.
  return Query("date", "Charting date in ISO date format YYYY-MM-DD" + std::string(end))
      .HelpUnlessAnyGiven();
}

// The start date that only airplay and twitch accept, marked HelpUnlessAnyGiven like the latest
// flag of both.
LeafFlag ChartSince() {
  return Query("since", "Start date in ISO date format YYYY-MM-DD").HelpUnlessAnyGiven();
}

// Used by tiktok-top-tracks and twitch, where the limit defaults to "200" as its usage says;
// airplay takes StandardLimit instead.
LeafFlag Limit200() {
  return Query("limit", "Maximum number of results to be returned (default: 200).").Default("200");
}

// Chains Required and HelpIfEmpty onto a flag taken by value and moved, for the many required
// flags that are also marked HelpIfEmpty.
LeafFlag RequiredHelp(LeafFlag flag) { return std::move(flag).Required().HelpIfEmpty(); }

// Airplay is the only leaf with three flags marked HelpUnlessAnyGiven (date, since and latest),
// matching its long help; twitch marks only since and latest, and its date is a plain query.
// Amazon-music and apple-music send insight under the name type, required on amazon-music and
// optional on apple-music, and soundcloud sends its type as kind. Tiktok-top-tracks requires the
// date itself through RequiredHelp, while beatport's date is a plain ChartingDate. The TikTok leaf
// from ChartsTikTok sits between spotify-tracks and beatport.
std::vector<LeafRecord> ChartsLeaves() {
  // Defaults differ by leaf: airplay's duration is daily, the genre of amazon-music, apple-music
  // and beatport is All Genres, apple-music's country_code is US, and itunes, youtube, twitch and
  // beatport default latest to true. Soundcloud limits country_code to ten codes and raw to
  // TrueFalse(), while spotify-tracks leaves its country optional. Twitch's duration and type and
  // beatport's genre are Required without HelpIfEmpty. Shazam-cities has a single flag, the path
  // country code, and spotify-fresh-finds has only date and latest.
  return {
      {
          .use = "airplay [flags]",
          .short_help = "Get insights for tracks or artists on Airplay Charts.",
          .long_help =
              DocSentence("#api-Charts-GetAirplayChart",
                          "One of the flags \"date\", \"since\", or \"latest\" is required."),
          .example = "  sn charts airplay --type=tracks --duration=daily --latest=true\n"
                     "  sn charts airplay --type=artists --duration=daily --since=2024-06-09",
          .endpoint = endpoints::kChartsAirplay,
          .flags = {ChartType("The chart type (aka \"chart_type\" in API) to return. Allowed "
                              "values: 'monthly_listeners', 'popularity', 'followers', "
                              "'playlist_count', 'playlist_reach'.")
                        .Allowed(ArtistChartTypes())
                        .HelpIfEmpty(),
                    BareChartDate(""), ChartSince(), StandardLimit(),
                    RequiredHelp(Query("duration",
                                       "The duration of the chart. Allowed values: 'daily', "
                                       "'weekly'")
                                     .Allowed(DailyWeekly())
                                     .Default("daily")),
                    ChartCountry("country_code"), ChartLatest()},
      },
      {
          .use = "amazon-music [flags]",
          .short_help = "Get insights for tracks or artists on Amazon Music Charts.",
          .long_help = DocSentence("#api-Charts-GetAmazonMusicChart",
                                   "One of the flags \"date\" or \"latest\" is required."),
          .example = "  sn charts amazon-music --type=tracks --insight=new_track --genre=Jazz "
                     "--latest=true\n"
                     "  sn charts amazon-music --type=albums --insight=new_album "
                     "--genre=\"Dance & Electronic\" --latest=true --code2=US",
          .endpoint = endpoints::kChartsAmazonMusic,
          // The service calls the chart's subtype "type"; the flag of that name is the
          // path's chart type.
          .flags = {ChartType("The chart type (aka \"chart-type\" in API). Allowed values: "
                              "'tracks', 'albums'.")
                        .Allowed({"tracks", "albums"})
                        .HelpIfEmpty(),
                    RequiredHelp(
                        Query("insight",
                              "The chart subtype/insight (aka \"type\" in API). Allowed "
                              "values for tracks charts: 'popular_track', 'new_track'. "
                              "Allowed values for albums charts: 'popular_album', "
                              "'new_album'.")
                            .Allowed({"popular_track", "new_track", "popular_album", "new_album"})
                            .As("type")),
                    ChartDate(),
                    RequiredHelp(Query("genre",
                                       "The chart genre. Allowed values: 'All Genres', "
                                       "'Alternative Rock', 'Blues', ...")
                                     .Default("All Genres")),
                    ChartCountry("code2"), PagingOffset(), ChartLatest()},
      },
      {
          .use = "apple-music [flags]",
          .short_help = "Get insights for tracks or artists on Apple Music Charts.",
          .long_help = DocSentence("#api-Charts-GetAppleMusicChart",
                                   "One of the flags \"date\" or \"latest\" is required."),
          .example = "  sn charts apple-music --type=tracks --insight=top --genre=Jazz "
                     "--country_code=US --latest=true\n"
                     "  sn charts apple-music --type=albums --country_code=GB --latest=true",
          .endpoint = endpoints::kChartsAppleMusic,
          // As on Amazon Music, the subtype travels as "type".
          .flags = {ChartType("The chart type (aka \"chart-type\" in API). Allowed values: "
                              "'tracks', 'albums', 'videos'.")
                        .Allowed(TracksAlbumsVideos())
                        .HelpIfEmpty(),
                    Query("insight",
                          "The chart subtype/insight (aka \"type\" in API), for track charts "
                          "only. Allowed values: 'top', 'daily'.")
                        .Allowed({"top", "daily"})
                        .As("type"),
                    ChartDate(), RequiredHelp(ChartCountry("country_code").Default("US")),
                    Query("city_id", "Sonaris city id. Required for Apple Music City Charts."),
                    Query("genre",
                          "The chart genre (only used for track charts, with type=top). Allowed "
                          "values: 'All Genres', 'Pop', 'Rock', 'Dance', ...")
                        .Default("All Genres"),
                    PagingOffset(), ChartLatest()},
      },
      {
          .use = "itunes [flags]",
          .short_help = "Get insights for tracks, albums, trends, or videos on iTunes Charts.",
          .long_help = DocSentence("#api-Charts-GetiTunesChart"),
          .example =
              "  sn charts itunes --type=tracks --country_code=US --genre=Rock --latest=true\n"
              "  sn charts itunes --type=videos --country_code=US --date=2022-08-03",
          .endpoint = endpoints::kChartsItunes,
          .flags = {ChartType("The chart type (aka \"chart-type\" in API) to return. Allowed "
                              "values: 'tracks', 'albums', 'videos'.")
                        .Allowed(TracksAlbumsVideos()),
                    RequiredCountry(), BareChartDate("."),
                    Query("genre",
                          "The chart genre (only used for track and album charts). Allowed "
                          "values: 'All Genres', 'Pop', 'Rock', 'Dance', ..."),
                    StandardOffset(), ChartLatest().Default("true")},
      },
      {
          .use = "youtube [flags]",
          .short_help = "Get insights for tracks, albums, trends, or videos on YouTube Charts.",
          .long_help = DocSentence("#api-Charts-GetYoutubeChart"),
          .example = "  sn charts youtube --type=artists --country_code=US --latest=true\n"
                     "  sn charts youtube --type=tracks --country_code=JP --date=2020-02-06",
          .endpoint = endpoints::kChartsYoutube,
          .flags = {ChartType("The chart type (aka \"chart_type\" in API) to return. Allowed "
                              "values: 'tracks', 'artists', 'videos', 'trends'.")
                        .Allowed({"tracks", "artists", "videos", "trends"}),
                    RequiredCountry(), BareChartDate("."), StandardOffset(),
                    ChartLatest().Default("true")},
      },
      {
          .use = "deezer [flags]",
          .short_help = "Get insights for the top tracks on Deezer for a specific day in a "
                        "specific country.",
          .long_help = DocSentence("#api-Charts-GetDeezerChart"),
          .example = "  sn charts deezer --country_code=US --latest=true\n"
                     "  sn charts deezer --country_code=FR --date=2019-03-18",
          .endpoint = endpoints::kChartsDeezer,
          .flags = {RequiredHelp(Query("country_code",
                                       "Filter by chart's country code in ISO Alpha-2 format. "
                                       "Allowed values: 'US', 'FR', 'JP', 'DE', ...")),
                    ChartDate(), ChartLatest()},
      },
      {
          .use = "shazam [flags]",
          .short_help = "Get insights for the top tracks on Shazam for a specific day in a "
                        "specific country.",
          .long_help = DocSentence("#api-Charts-GetShazamChart"),
          .example = "  sn charts shazam --country_code=DE --latest=true\n"
                     "  sn charts shazam --country_code=FR --genre=pop --date=2023-12-27",
          .endpoint = endpoints::kChartsShazam,
          .flags = {RequiredHelp(Query("country_code", ShazamCountryUsage())), ChartDate(),
                    Query("city",
                          "The name of the chart city (not applicable when country_code = "
                          "\"GLOBAL\"). Use command \"charts shazam_cities\" to get list of "
                          "valid cities."),
                    Query("genre",
                          "The chart genre (if not set, returns charts with all genres). Allowed "
                          "values: 'alternative', 'rock', 'house', 'pop', ..."),
                    PagingOffset(), ChartLatest()},
      },
      {
          .use = "shazam-cities [flags]",
          .short_help = "Get a list of valid cities in a specific country for Shazam charts.",
          .long_help = DocSentence("#api-Charts-GetShazamCities"),
          .example = "  sn charts shazam-cities --country_code=DE",
          .endpoint = endpoints::kChartsShazamCities,
          .flags = {RequiredHelp(Path("country_code", ":country_code", ShazamCountryUsage()))},
      },
      {
          .use = "soundcloud [flags]",
          .short_help = "Get insights for the top tracks on SoundCloud for a specific day in a "
                        "specific country.",
          .long_help = DocSentence("#api-Charts-GetSoundCloudChart"),
          .example = "  sn charts soundcloud --country_code=DE --latest=true\n"
                     "  sn charts soundcloud --country_code=US --kind=trending --genre=pop "
                     "--date=2019-02-01 --genre=all-music",
          .endpoint = endpoints::kChartsSoundcloud,
          .flags = {RequiredHelp(Query("country_code",
                                       "Filter by country code in ISO Alpha-2 format. Allowed "
                                       "values: 'GLOBAL', 'US', 'CA', 'DE', 'GB', 'IE', 'FR', "
                                       "'NL', 'AU', 'NZ'")
                                     .Allowed({"GLOBAL", "US", "CA", "DE", "GB", "IE", "FR", "NL",
                                               "AU", "NZ"})),
                    ChartDate(),
                    // "kind" is the service's name for the chart type.
                    RequiredHelp(Query("type",
                                       "The chart type (aka \"kind\" in API) to return. Allowed "
                                       "values: 'top', 'trending'.")
                                     .Allowed({"top", "trending"})
                                     .As("kind")),
                    Query("genre",
                          "The chart genre. Allowed values: 'all-music', 'rock', 'house', 'pop', "
                          "..."),
                    PagingOffset(),
                    Query("raw",
                          "If true, returns a faster response without peak_rank and peak_date. "
                          "Allowed values: 'true', 'false' (default: true).")
                        .Allowed(TrueFalse()),
                    ChartLatest()},
      },
      {
          .use = "spotify-tracks [flags]",
          .short_help = "Get insights for tracks on Spotify Charts for a specific date.",
          .long_help = DocSentence("#api-Charts-GetSpotifyTracksChart"),
          .example = "  sn charts spotify-tracks --country_code=US --type=viral --interval=weekly "
                     "--latest=true\n"
                     "  sn charts spotify-tracks --country_code=GB --type=regional "
                     "--interval=daily --date=2023-12-27",
          .endpoint = endpoints::kChartsSpotifyTracks,
          .flags = {Query("country_code",
                          "Filter by country code in ISO Alpha-2 format. Allowed values: "
                          "'GLOBAL', 'US', 'JP', ..."),
                    ChartDate(),
                    RequiredHelp(Query("type",
                                       "The chart type to return. Allowed values: 'regional', "
                                       "'viral'.")
                                     .Allowed({"regional", "viral"})),
                    RequiredHelp(Query("interval",
                                       "The time interval/period for the chart. Allowed values: "
                                       "'daily', 'weekly'.")
                                     .Allowed(DailyWeekly())),
                    PagingOffset(), ChartLatest()},
      },
      ChartsTikTok(),
      {
          .use = "beatport [flags]",
          .short_help = "Get insights for tracks on Beatport Charts.",
          .long_help = DocSentence("#api-Charts-GetBeatportChart"),
          .example = "  sn charts beatport --genre=house --latest=true\n"
                     "  sn charts beatport --genre=drum-and-bass --date=2024-06-14",
          .endpoint = endpoints::kChartsBeatport,
          // Unlike the other charts, beatport never shows help in place of a request.
          .flags = {ChartingDate(),
                    Query("genre",
                          "The chart genre. Allowed values: 'house', 'tech-house', "
                          "'minimal-deep-tech', 'dj-tools', ...")
                        .Default("All Genres")
                        .Required(),
                    PagingOffset(), StandardLatest().Default("true")},
      },
      {
          .use = "spotify-artists [flags]",
          .short_help = "Get insights for artists on Spotify Charts for a specific date.",
          .long_help = DocSentence("#api-Charts-GetSpotifyArtistsChart"),
          .example = "  sn charts spotify-artists --type=monthly_listeners --interval=monthly "
                     "--latest=true\n"
                     "  sn charts spotify-artists --type=popularity --interval=daily "
                     "--date=2024-05-21",
          .endpoint = endpoints::kChartsSpotifyArtists,
          .flags = {ChartDate(),
                    RequiredHelp(Query("type",
                                       "The chart type to return. Allowed values: "
                                       "'monthly_listeners', 'popularity', 'followers', "
                                       "'playlist_count', 'playlist_reach'.")
                                     .Allowed(ArtistChartTypes())),
                    RequiredHelp(Query("interval",
                                       "The time interval/period for the chart. Allowed values: "
                                       "'daily', 'weekly', 'monthly'.")
                                     .Allowed(DailyWeeklyMonthly())),
                    PagingOffset(), ChartLatest()},
      },
      {
          .use = "spotify-fresh-finds [flags]",
          .short_help =
              "Get insights for tracks on Spotify Fresh Finds Charts for a specific date.",
          .long_help = DocSentence("#api-Charts-GetSpotifyFreshfindChart"),
          .example = "  sn charts spotify-fresh-finds --latest=true\n"
                     "  sn charts spotify-fresh-finds --date=2024-07-04",
          .endpoint = endpoints::kChartsSpotifyTracksFreshFinds,
          .flags = {ChartDate(), ChartLatest()},
          // The one command whose help has always listed its flags alphabetically.
          .sort_flags = true,
      },
      {
          .use = "tiktok-top-tracks [flags]",
          .short_help = "Get insights for tracks on TikTok Charts for a specific date.",
          .long_help = DocSentence("#api-Charts-GetTikTokTopTracksChart"),
          .example = "  sn charts tiktok-top-tracks --date=2021-05-17",
          .endpoint = endpoints::kChartsTiktokTopTracks,
          .flags = {RequiredHelp(ChartingDate()), Limit200(), PagingOffset()},
      },
      {
          .use = "twitch [flags]",
          .short_help = "Get insights for users on Twitch Charts.",
          .long_help = DocSentence("#api-Charts-GetTwitchChart"),
          .example = "  sn charts twitch --since=2024-06-09 --duration=daily --type=followers\n"
                     "  sn charts twitch --duration=weekly --type=viewer_hours --latest=true",
          .endpoint = endpoints::kChartsTwitch,
          // Only since and latest decide the help; a date alone does not.
          .flags = {Query("date",
                          "Charting date in ISO date format YYYY-MM-DD (default: latest chart)"),
                    Query("duration",
                          "The duration of the chart. Allowed values: 'daily', 'weekly', "
                          "'monthly'")
                        .Allowed(DailyWeeklyMonthly())
                        .Required(),
                    Query("type",
                          "The chart type to return. Allowed values: 'followers', "
                          "'viewer_hours'.")
                        .Allowed({"followers", "viewer_hours"})
                        .Required(),
                    ChartSince(), ChartLatest().Default("true"), Limit200()},
      },
  };
}

}  // namespace

// The group's long help is kApiDocUrl followed by the anchor of the charts introduction, while
// each leaf's help comes from DocSentence.
GroupRecord ChartsGroup() {
  return {
      .name = "charts",
      .short_help = "Lookup rankings for tracks and albums on various charts",
      .long_help = "General Charts API documentation at " + std::string(kApiDocUrl) +
                   "#api-Charts-ChartIntroduction along with other endpoint documentation for "
                   "specific charts.",
      .leaves = ChartsLeaves,
  };
}

}  // namespace sn

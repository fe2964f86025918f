/*
 * Declares the "playlists list" leaf as data rather than as a run function. Each flag states
 * whether it fills a path placeholder, a query key or a list key. The PlanPlaylistsList hook runs
 * before the call is built and maps the positional word onto --platform.
 */
#include "cmd/playlists/playlists.h"

#include "cmd/flag_sets.h"

namespace sn {
namespace {

// values arrives by value, so Set changes only this copy, which is then used for both the help
// check and the built call. Setting platform first matters: with "sn playlists list deezer",
// platform becomes "deezer" before WantsHelp looks at it. This hook reads only args.front().
Plan PlanPlaylistsList(const LeafRecord& record, LeafValues values, const cli::Args& args) {
  // The usage line promises "list <platform>": the word names the platform
  // unless --platform was given, which always wins.
  if (!values.Changed("platform") && !args.empty()) values.Set("platform", args.front());
  if (WantsHelp(record, values, args)) return ShowHelp{};
  return BuildCall(record, values);
}

}  // namespace

// Flag names differ from the names sent for three flags: --tags is sent as "tagIds", --curators as
// "curatorIds", and --shortlists as the list key "shortlistIds[]".
LeafRecord PlaylistsList() {
  return {
      .use = "list <platform> [flags]",
      .short_help = "Lookup a list of playlists based on various params.",
      .long_help = DocSentence("#api-Artist-getPlayList"),
      .example =
          "  sn playlists list\n"
          "\tsn playlists list spotify --majorCurator=false --editorial=false "
          "--sortColumn=followers --limit=20",
      .endpoint = endpoints::kPlaylistsList,
      .flags =
          {
              Path("platform", ":platform",
                   "Filter by streaming platform. Allowed values: 'spotify', 'itunes', 'deezer', "
                   "'amazon', 'youtube' (default: 'spotify')")
                  .Allowed({"spotify", "itunes", "deezer", "amazon", "youtube"})
                  .Default("spotify")
                  .HelpIfEmpty(),
              Query("sortColumn", "Sort results by a specific metric (varies by platform)"),
              Query("sortOrderDesc",
                    "Sort results in descending order. Allowed values: 'true', 'false' (default: "
                    "'true')")
                  .Allowed(TrueFalse()),
              Query("code2", "Filter by artist's country code in ISO Alpha-2 format"),
              StandardLimit(),
              StandardOffset().UsageSuffix("\n\n"),
              Query("tags", "Filter by a comma-separated list of Sonaris genre tag ids")
                  .As("tagIds"),
              Query("curators", "Filter by a comma-separated list of Sonaris curator ids")
                  .As("curatorIds"),
              Query("indie", "Filter by indie playlists, boolean value (true/false)"),
              Query("majorCurator",
                    "Filter by playlists curated by a Major label or affiliate, boolean value "
                    "(true/false)"),
              Query("editorial", "Filter by editorial playlists, boolean value (true/false)"),
              Query("newMusicFriday",
                    "Filter by Spotify's New Music Friday playlists, boolean value (true/false)"),
              List("shortlists", "shortlistIds[]",
                   "Filter by a comma-separated list of Sonaris shortlist ids"),
          },
      .hook = PlanPlaylistsList,
  };
}

}  // namespace sn

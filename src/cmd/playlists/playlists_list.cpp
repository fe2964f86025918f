#include "cmd/playlists/playlists.h"
#include "lib/sonaris/client.h"
#include "lib/sonaris/endpoints.h"

namespace sn {
namespace {

void GetPlaylistListFilters(const std::string& platform, const QueryMap& query) {
  APIGetRequest(FillPath(EndpointPath("playlists_list"), {{":platform", platform}}), query);
}

void runPlaylistsList(cli::Command& cmd, const cli::Args& args) {
  std::string platform = GetFlagString(cmd, "platform");
  // The usage line promises "list <platform>": the word names the platform
  // unless --platform was given, which always wins.
  if (!cmd.LookupFlag("platform")->changed && !args.empty()) platform = args.front();
  if (args.empty() && platform.empty()) ExitWithHelp(cmd);
  QueryMap query;
  AddFlagsToQuery(cmd, query,
                  {"sortColumn", "sortOrderDesc", "code2", "limit", "offset", "indie",
                   "majorCurator", "editorial", "newMusicFriday"});
  JsonAddIfNotEmpty(query, "tagIds", GetFlagString(cmd, "tags"));
  JsonAddIfNotEmpty(query, "curatorIds", GetFlagString(cmd, "curators"));
  JsonAddListIfNotEmpty(query, "shortlistIds[]", GetFlagString(cmd, "shortlists"));
  GetPlaylistListFilters(platform, query);
}

}  // namespace

std::unique_ptr<cli::Command> NewPlaylistsListCommand() {
  return NewLeafCommand({
      .use = "list <platform> [flags]",
      .short_help = "Lookup a list of playlists based on various params.",
      .long_help = DocSentence("#api-Artist-getPlayList"),
      .example = "  sn playlists list\n"
                 "\tsn playlists list spotify --majorCurator=false --editorial=false "
                 "--sortColumn=followers --limit=20",
      .run = runPlaylistsList,
      .flags =
          {
              {"platform", "spotify", false,
               "Filter by streaming platform. Allowed values: 'spotify', 'itunes', 'deezer', "
               "'amazon', 'youtube' (default: 'spotify')"},
              {"sortColumn", "", false, "Sort results by a specific metric (varies by platform)"},
              {"sortOrderDesc", "", false,
               "Sort results in descending order. Allowed values: 'true', 'false' (default: "
               "'true')"},
              {"code2", "", false, "Filter by artist's country code in ISO Alpha-2 format"},
              StandardLimit(),
              StandardOffset("\n\n"),
              {"tags", "", false, "Filter by a comma-separated list of Sonaris genre tag ids"},
              {"curators", "", false, "Filter by a comma-separated list of Sonaris curator ids"},
              {"indie", "", false, "Filter by indie playlists, boolean value (true/false)"},
              {"majorCurator", "", false,
               "Filter by playlists curated by a Major label or affiliate, boolean value "
               "(true/false)"},
              {"editorial", "", false, "Filter by editorial playlists, boolean value (true/false)"},
              {"newMusicFriday", "", false,
               "Filter by Spotify's New Music Friday playlists, boolean value (true/false)"},
              {"shortlists", "", false,
               "Filter by a comma-separated list of Sonaris shortlist ids"},
          },
  });
}

}  // namespace sn

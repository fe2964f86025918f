/*
 * Builds command objects and their flags from plain records, supplies shared flag specs with fixed
 * wording, and turns flag values into query entries. A leaf comes from a LeafRecord whose
 * FlagSpecs all become text flags; the standard flags and the playlist filter table help fill
 * those lists, and Flags joins them. At run time GetFlagString reads values back and ends the
 * process on an undefined or non-text flag. The query helpers add only non-empty values, and
 * ExitWithHelp prints help and exits with status 0 when required input is missing.
 */
#include "lib/helpers/command_helpers.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "lib/helpers/fatal.h"

namespace sn {

// A non-empty lead is separated from the sentence by a blank line; an empty lead leaves the
// sentence alone. The anchor is appended directly after the documentation address, with no
// separator.
std::string DocSentence(std::string_view anchor, std::string_view lead) {
  std::string text(lead);
  if (!text.empty()) text += "\n\n";
  text += "Full API endpoint documentation at ";
  text += kApiDocUrl;
  text += anchor;
  return text;
}

// Every field is moved out of the record, so the record is spent. Each FlagSpec becomes a text
// flag with its default and usage, and required is then set on the flag that was added.
std::unique_ptr<cli::Command> NewLeafCommand(LeafRecord record) {
  auto cmd = std::make_unique<cli::Command>();
  cmd->use = std::move(record.use);
  cmd->short_help = std::move(record.short_help);
  cmd->long_help = std::move(record.long_help);
  cmd->example = std::move(record.example);
  cmd->run = std::move(record.run);
  cmd->flags().set_sort(record.sort_flags);
  for (FlagSpec& declared : record.flags) {
    cli::Flag& flag = cmd->flags().AddText(declared.name, std::move(declared.default_value),
                                           std::move(declared.usage));
    flag.required = declared.required;
  }
  return cmd;
}

std::unique_ptr<cli::Command> NewGroupCommand(std::string_view name, std::string short_help,
                                              std::string long_help) {
  auto cmd = std::make_unique<cli::Command>();
  cmd->use = std::string(name) + " [command] [flags]";
  cmd->short_help = std::move(short_help);
  cmd->long_help = std::move(long_help);
  // A word that names no command is left alone rather than reported.
  cmd->run = [](cli::Command& group, const cli::Args& args) {
    if (args.empty()) ExitWithHelp(group);
  };
  return cmd;
}

// Takes the spec by value, so the caller's copy stays unchanged.
FlagSpec Required(FlagSpec flag) {
  flag.required = true;
  return flag;
}

// Each standard flag is an optional text flag; callers vary only the default or, for offset, a
// usage suffix.
FlagSpec StandardSince(std::string default_value) {
  return {"since", std::move(default_value), false,
          "Start date in ISO date format YYYY-MM-DD (default: 180 days ago)"};
}

FlagSpec StandardUntil() {
  return {"until", "", false,
          "End date in ISO date format YYYY-MM-DD (defaults to today, maximum is 365 days from the "
          "since date)"};
}

FlagSpec StandardLimit(std::string default_value) {
  return {"limit", std::move(default_value), false, "Maximum number of results to be returned"};
}

FlagSpec StandardOffset(std::string_view suffix) {
  return {"offset", "", false, "Offset of entries to be returned" + std::string(suffix)};
}

FlagSpec PagingOffset() {
  return {"offset", "", false,
          "Each response has a max limit of results. Use this to paginate through the results."};
}

FlagSpec StandardLatest(std::string default_value) {
  return {"latest", std::move(default_value), false,
          "If true, returns the latest data point available regardless of date. Allowed values: "
          "'true', 'false'"};
}

FlagSpec ChartingDate() {
  return {"date", "", false,
          "Charting date in ISO date format YYYY-MM-DD. Required unless 'latest' flag is true."};
}

namespace {

struct FilterFlag {
  const char* name;
  const char* usage;
};

constexpr FilterFlag kPlaylistTypeFilters[] = {
    {"indie", "Return playlists curated by indie (aka non-major) labels"},
    {"editorial",
     "Return playlists curated by the music platform (e.g. Spotify Editorial Playlists, Apple "
     "Music Editorial Playlists, ...)"},
    {"majorCurator",
     "Return playlists curated by major curators (e.g. FiltrColombia, Digster, Deezer MENA editor, "
     "...)"},
    {"newMusicFriday",
     "Return playlists where Spotify's most anticipated new tracks of the week are posted every "
     "Friday"},
    {"editorialBrand",
     "Return playlists that are personalized based on users' listening habits and preferences"},
    {"personalized", "Return playlists curated by major labels"},
    {"deezerPartner", "Return playlists curated by Deezer partners"},
    {"chart", "Return playlists based on music charts"},
    {"thisIs", "Return \"This Is\" playlists curated by Spotify"},
    {"hundredPercent", "Return \"100%\" playlists curated by Deezer"},
    {"radio", "Return playlists curated by radio stations"},
    {"fullyPersonalized",
     "Return \"fully personalized\" playlists curated by Spotify, that are based on users' "
     "listening behavior and preferences"},
    {"brand", "Return playlists related to brands"},
    {"musicBrand",
     "Return playlists curated under specific music brands by Apple Music's editorial team"},
    {"nonMusicBrand",
     "Return playlists curated under specific non-music brands by Apple Music's editorial team"},
    {"popularIndie", "Return playlists featuring popular indie tracks"},
    {"audiobook",
     "Return audiobook playlists curated by Spotify. These playlists feature audiobook content "
     "rather than music content"},
    {"personalityArtist",
     "Return playlists curated under specific personality artists by Apple Music's editorial "
     "team"},
};

}  // namespace

// Copies the table in order into optional text flags with empty defaults. The suffix goes only
// onto the last entry's usage, and that entry exists because the table is not empty.
std::vector<FlagSpec> PlaylistTypeFilters(std::string_view last_suffix) {
  std::vector<FlagSpec> flags;
  for (const FilterFlag& filter : kPlaylistTypeFilters) {
    flags.push_back({filter.name, "", false, filter.usage});
  }
  flags.back().usage += last_suffix;
  return flags;
}

const std::vector<std::string>& PlaylistTypeFilterNames() {
  // Built once, on the first call, from the same table, so the names keep the order of the flags
  // that PlaylistTypeFilters returns.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> result;
    for (const FilterFlag& filter : kPlaylistTypeFilters) result.emplace_back(filter.name);
    return result;
  }();
  return names;
}

// Appends the lists in the order given and keeps any duplicate names as they are.
std::vector<FlagSpec> Flags(std::initializer_list<std::vector<FlagSpec>> parts) {
  std::vector<FlagSpec> result;
  for (const auto& part : parts) result.insert(result.end(), part.begin(), part.end());
  return result;
}

std::string GetFlagString(const cli::Command& cmd, std::string_view name) {
  const cli::Flag* flag = cmd.LookupFlag(name);
  // Fatal does not return, so the flag's value is read only when the flag exists and is a text
  // flag.
  if (!flag) {
    Fatal("Error retrieving flag '" + std::string(name) + "': flag accessed but not defined: " +
          std::string(name));
  }
  if (flag->kind != cli::FlagKind::kText) {
    Fatal("Error retrieving flag '" + std::string(name) + "': trying to get string value of flag of type bool");
  }
  return flag->value;
}

void JsonAddIfNotEmpty(QueryMap& query, const std::string& key, const std::string& value) {
  if (!value.empty()) query[key] = value;
}

// Splits at each comma and keeps empty pieces: "a,,b" gives a, empty, b. An empty value gives one
// empty piece, so nothing is added, and ",b" adds nothing either because its first piece is empty.
// "a," adds a and an empty piece.
void JsonAddListIfNotEmpty(QueryMap& query, const std::string& key, const std::string& value) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = value.find(',', start);
    pieces.push_back(value.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (!pieces.front().empty()) query[key] = std::move(pieces);
}

// Each flag is read through GetFlagString, so a name that is not a text flag of cmd ends the
// process.
void AddFlagsToQuery(const cli::Command& cmd, QueryMap& query,
                     const std::vector<std::string>& names) {
  for (const std::string& name : names) JsonAddIfNotEmpty(query, name, GetFlagString(cmd, name));
}

void AddFlagsToQuery(const cli::Command& cmd, QueryMap& query,
                     std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    JsonAddIfNotEmpty(query, std::string(name), GetFlagString(cmd, name));
  }
}

void ExitWithHelp(const cli::Command& cmd) {
  std::cout << cmd.HelpString();
  // Flushed before std::exit so that the help text is written before the process ends.
  std::cout.flush();
  std::exit(0);
}

void HelpAndExitIfAnyEmpty(const cli::Command& cmd, const cli::Args& args,
                           std::initializer_list<std::string_view> values) {
  // Any positional argument turns the rule off. Otherwise the first empty value ends the process,
  // and if every value is set the function returns.
  if (!args.empty()) return;
  for (std::string_view value : values) {
    if (value.empty()) ExitWithHelp(cmd);
  }
}

}  // namespace sn

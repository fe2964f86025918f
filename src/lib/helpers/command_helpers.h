// The conventions every Sonaris command follows: declaring leaf and group
// commands, reading flags, the help-and-exit rule, and building query maps.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "lib/sonaris/query.h"

namespace sn {

// The address of the service's API documentation page.
inline constexpr std::string_view kApiDocUrl = "https://api.sonaris.io/apidoc/";

// "Full API endpoint documentation at <doc page><anchor>", optionally after a lead sentence.
std::string DocSentence(std::string_view anchor, std::string_view lead = "");

// One text flag of a leaf command.
struct FlagSpec {
  std::string name;
  std::string default_value;
  bool required = false;
  std::string usage;
};

struct LeafRecord {
  std::string use;
  std::string short_help;
  std::string long_help;
  std::string example;
  cli::Run run;
  std::vector<FlagSpec> flags;
  bool sort_flags = false;  // every leaf but one lists its flags in definition order
};

std::unique_ptr<cli::Command> NewLeafCommand(LeafRecord record);
// A group: "<name> [command] [flags]", shows its help when run without arguments.
std::unique_ptr<cli::Command> NewGroupCommand(std::string_view name, std::string short_help,
                                              std::string long_help = "");

// The same flag, marked required.
FlagSpec Required(FlagSpec flag);

// Standard date and paging flags, by flag and wording.
FlagSpec StandardSince(std::string default_value = "");
FlagSpec StandardUntil();
FlagSpec StandardLimit(std::string default_value = "");
FlagSpec StandardOffset(std::string_view suffix = "");  // suffix "\n\n" ends a group in help
FlagSpec PagingOffset();
FlagSpec StandardLatest(std::string default_value = "");
FlagSpec ChartingDate();

// The eighteen playlist-type filter flags; suffix is appended to the last usage text.
std::vector<FlagSpec> PlaylistTypeFilters(std::string_view last_suffix = "");
// Their names, in definition order, for adding them to a query.
const std::vector<std::string>& PlaylistTypeFilterNames();

// Concatenates flag lists, so a record can write {{...}, PlaylistTypeFilters()}.
std::vector<FlagSpec> Flags(std::initializer_list<std::vector<FlagSpec>> parts);

// Reads a text flag of the running command (its own or a global one); ends
// the process through the fatal log when it cannot be read.
std::string GetFlagString(const cli::Command& cmd, std::string_view name);

// Sets key to value when value is not empty.
void JsonAddIfNotEmpty(QueryMap& query, const std::string& key, const std::string& value);
// The list-flag rule: split at every ",", keep empty pieces, add under key
// (which ends in "[]") only when the first piece is not empty.
void JsonAddListIfNotEmpty(QueryMap& query, const std::string& key, const std::string& value);
// Reads each named flag and adds it under its own name when not empty.
void AddFlagsToQuery(const cli::Command& cmd, QueryMap& query,
                     const std::vector<std::string>& names);
void AddFlagsToQuery(const cli::Command& cmd, QueryMap& query,
                     std::initializer_list<std::string_view> names);

// Prints the command's help to standard output and ends the process with status 0.
[[noreturn]] void ExitWithHelp(const cli::Command& cmd);
// The help-and-exit rule: no positional argument and any of values empty.
void HelpAndExitIfAnyEmpty(const cli::Command& cmd, const cli::Args& args,
                           std::initializer_list<std::string_view> values);

}  // namespace sn

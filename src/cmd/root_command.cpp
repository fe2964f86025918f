/*
 * Builds the root command with its global flags, including hidden --format and --fields, and an
 * OUTPUT FORMATS man section describing them. The allowed format names come from
 * OutputFormatNames. Groups get their leaves only when the filter names them; search and the tool
 * commands come after. BatchRefusesOutputFlags gives batch its reason to reject either output
 * flag.
 */
#include "cmd/root_command.h"

#include <string>

#include "cmd/search/search.h"
#include "cmd/tools/tools.h"
#include "lib/json/output_format.h"

namespace sn {
namespace {

constexpr const char* kDeveloperApiUrl = "https://sonaris.io/features/developer-api";

std::string RootLongText() {
  return std::string(
             "\nEasily query the Sonaris API from the command line. Quickly lookup data on "
             "artists, tracks, albums, playlists, and more directly from your terminal. Most of "
             "the commands will require additional subcommands and flags.\n\nYou will need an "
             "active Sonaris API subscription. For more information or to sign up for an API "
             "trial, visit ") +
         kDeveloperApiUrl + ". For Sonaris API documentation, visit " + std::string(kApiDocUrl);
}

// Hidden from help, whose text is fixed; documented in the man page.
void AddOutputFlags(cli::FlagSet& flags) {
  // The default pretty must be among the allowed names filled in below.
  cli::Flag& format = flags.AddText(
      "format", "pretty",
      "How the answer is printed: pretty, raw, compact, ndjson, csv or tsv (see OUTPUT FORMATS)");
  // The allowed list is filled from OutputFormatNames, so the accepted words follow the printer's
  // names.
  for (const OutputFormatName& entry : OutputFormatNames()) {
    format.allowed.emplace_back(entry.name);
  }
  format.hidden = true;
  // AddText returns the flag, so hidden is set on it in one expression.
  flags
      .AddText("fields", "",
               "The members to print, as a,b.c: names separated by commas, nested names joined by "
               "dots (see OUTPUT FORMATS)")
      .hidden = true;
}

// The section pairs a fixed text with items, each a term and its description.
cli::ManSection OutputFormatsSection() {
  return {
      .title = "OUTPUT FORMATS",
      .text =
          "--format chooses how the answer of any command is printed, and --fields which of "
          "its members. The item-wise formats walk the answer's list: its member obj when "
          "that is an array, else its only member that is an array. An answer with no list "
          "is one item.\n\n"
          "An answer whose status is not 200 is printed by raw, compact and ndjson as any "
          "other, and by csv and tsv not at all; the message on standard error and the exit "
          "status are the same in every format.\n\n"
          "With --all, pretty prints the first page's answer with its list holding the items "
          "of every page, once the last page is in, and csv and tsv print their table then. "
          "raw, compact and ndjson print each page's items as the page arrives: raw and "
          "compact as one answer, the first page's with its list holding every item, and "
          "ndjson a line per item. When a later page fails, the exit status is 1 and standard "
          "error names the page's address; by then ndjson has printed whole lines of the "
          "items of the pages before it, raw and compact the same items in an answer left "
          "unclosed (which no JSON reader takes for whole), and pretty, csv and tsv nothing.\n\n"
          "batch writes each answer compact in a JSON record of its own, one a line: it "
          "refuses --format and --fields given to it, and a line that holds either is refused "
          "as a line with a wrong flag is: it sends nothing and its record holds the error.\n\n"
          "On a terminal, every format but the coloured pretty, which escapes them itself, "
          "writes control characters and the characters that reorder text (such as U+202E) "
          "as \\u001b, \\r, \\u202e and the like, so that no answer can drive the terminal. "
          "Written to a file or a pipe, the bytes are as described below.",
      .items =
          {
              {"--format=pretty|raw|compact|ndjson|csv|tsv",
               "How the answer is printed, in one of the formats below; pretty by default."},
              {"pretty",
               "The default: indented by two blanks, coloured on a terminal, numbers written as "
               "whole numbers or with six decimals."},
              {"raw",
               "The answer's bytes exactly as received. The answer is still checked: a broken "
               "one prints nothing and exits with status 1."},
              {"compact",
               "The answer on one line, without blanks between its tokens; the order of members, "
               "numbers and strings as the service wrote them."},
              {"ndjson",
               "Each item of the list on a line of its own, compact as above; with --all, each "
               "page's items as the page arrives."},
              {"csv",
               "A header and a row per item, quoted as RFC 4180 asks, with LF line ends. The "
               "columns are the members of every item in the order first seen: nested objects "
               "flattened with dots (stats.sp_streams), arrays written as compact JSON, null as "
               "an empty cell, numbers, true and false as the service wrote them, texts decoded. "
               "Items that are not objects form one column, value. A text that begins with =, "
               "+, -, @, a tab or a carriage return gets a leading ' so that a spreadsheet never "
               "runs it as a formula; numbers are never changed. As its columns are those of "
               "every item, the table is printed once the whole answer (with --all, the last "
               "page) is in."},
              {"tsv",
               "As csv, with cells separated by tabs and not quoted: a tab, a line break, a "
               "carriage return and a backslash in a cell are written \\t, \\n, \\r and "
               "\\\\."},
              {"--fields=a,b.c",
               "Picks and orders the members: the columns of csv and tsv (a field gives its "
               "column and those flattened from inside it), and the members of each item in "
               "ndjson and compact, nesting kept. A field that an item lacks is an empty cell, "
               "or is left out. Without --format it means ndjson; pretty and raw print every "
               "member and refuse it."},
          },
  };
}

}  // namespace

// Checks Changed, not the value, so --format=pretty, the default, is still refused.
std::optional<std::string> BatchRefusesOutputFlags(const cli::FlagValues& flags) {
  if (!flags.Changed("format") && !flags.Changed("fields")) return std::nullopt;
  // The message is the same whichever flag, or both, was set.
  return "batch writes each answer compact in a JSON record of its own: --format and --fields "
         "are for single runs";
}

cli::Command NewRootCommand(const CallSender& send, const GroupFilter& with_leaves) {
  cli::Command root{.use = "sn [command] [subcommand] [flags]",
                    .short_help = "The command line tool for the Sonaris API.",
                    .long_help = RootLongText()};
  root.persistent_flags.AddText(
      "refresh_token", "",
      "Sonaris API Refresh Token to use (overrides config file token; does not save)", 'r');
  root.persistent_flags.AddBool("debug", false,
                                "Display debug output in the console (default: false)", 'd');
  root.persistent_flags.AddBool(
      "verbose", false, "Show additional details only when displaying debug info (default: false)",
      'V');
  // On the persistent flags, so every command below the root accepts them.
  AddOutputFlags(root.persistent_flags);
  // Adds the OUTPUT FORMATS page to the root's man sections.
  root.man_sections.push_back(OutputFormatsSection());

  // Every group is added, but only the ones with_leaves names get their leaves.
  for (GroupRecord& group : CommandGroups()) {
    const bool reached = with_leaves(group.name);
    root.Add(NewGroupCommand(std::move(group), send, reached));
  }
  root.Add(NewLeafCommand(SearchCommand(), send));
  // The tool commands are added last, after search.
  AddToolCommands(root);
  return root;
}

}  // namespace sn

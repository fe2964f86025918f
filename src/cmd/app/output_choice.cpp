/*
 * Turns the global --format and --fields flags into OutputOptions, and decides colour from the
 * environment and standard output. ChooseOutput checks the format first, falls back to ndjson when
 * only fields are typed, and parses the field list last. Each failure is worded by Invalid after
 * the flag it concerns.
 */
#include "cmd/app/output_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace sn {
namespace {

std::string Invalid(const std::string& value, const char* flag, const std::string& why) {
  return "invalid argument \"" + value + "\" for \"--" + flag + "\" flag: " + why;
}

// Joins the known format names in OutputFormatNames order with ", " between them, for the message
// about an unknown format.
std::string FormatList() {
  std::string list;
  for (const OutputFormatName& entry : OutputFormatNames()) {
    if (!list.empty()) list += ", ";
    list += entry.name;
  }
  return list;
}

}  // namespace

// An empty NO_COLOR counts as unset: with NO_COLOR="" and TERM=xterm on a terminal, the answer is
// still true.
bool ColorWanted(const char* no_color, const char* term, bool terminal) {
  if (no_color != nullptr && *no_color != '\0') return false;
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
  return terminal;
}

bool ProcessWantsColor() {
  return ColorWanted(std::getenv("NO_COLOR"), std::getenv("TERM"), isatty(STDOUT_FILENO) == 1);
}

Result<OutputOptions> ChooseOutput(const cli::FlagValues& flags, bool color) {
  OutputOptions output{.color = color};
  const std::string* format = flags.Text("format");
  const std::string* fields = flags.Text("fields");
  // Only a --fields typed on the command line counts, so a default value in the flag set changes
  // nothing here.
  const bool picks = fields != nullptr && flags.Changed("fields");
  if (format != nullptr && flags.Changed("format")) {
    const std::optional<OutputFormat> chosen = ParseOutputFormat(*format);
    if (!chosen) return Error{Invalid(*format, "format", "the formats are " + FormatList())};
    output.format = *chosen;
  } else if (picks) {
    output.format = OutputFormat::kNdjson;
  }
  if (!picks) return output;
  if (!PicksFields(output.format)) {
    return Error{Invalid(*fields, "fields",
                         "--format=" + *format +
                             " prints every member; compact, ndjson, csv "
                             "and tsv pick them")};
  }
  Result<FieldSelection> selection = ParseFieldSelection(*fields);
  if (!selection) return Error{Invalid(*fields, "fields", selection.error().message)};
  output.fields = std::move(*selection);
  return output;
}

}  // namespace sn

/*
 * Maps format names to OutputFormat values through one fixed table, and tells which formats print
 * failed answers or take field picks. It also parses a --fields text into two forms: the paths as
 * written, and a tree in which shared prefixes merge. Each comma-separated path is trimmed and
 * then split at its dots.
 */
#include "lib/json/output_format.h"

#include <algorithm>
#include <array>

namespace sn {
namespace {

// OutputFormatNames returns this table as is, so its order is the order callers see.
constexpr std::array<OutputFormatName, 6> kFormats = {{
    {OutputFormat::kPretty, "pretty"},
    {OutputFormat::kRaw, "raw"},
    {OutputFormat::kCompact, "compact"},
    {OutputFormat::kNdjson, "ndjson"},
    {OutputFormat::kCsv, "csv"},
    {OutputFormat::kTsv, "tsv"},
}};

// Only spaces and tabs are trimmed, so " a.b\t" becomes "a.b"; blanks beside a dot stay inside the
// name.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// An existing node of that name is reused, so "b.c,b.d" shares one b. A new name is appended,
// which keeps the order in which names were first given.
FieldNode& Child(std::vector<FieldNode>& nodes, std::string_view name) {
  const auto found = std::find_if(nodes.begin(), nodes.end(),
                                  [name](const FieldNode& node) { return node.name == name; });
  if (found != nodes.end()) return *found;
  return nodes.emplace_back(FieldNode{.name = std::string(name)});
}

}  // namespace

std::span<const OutputFormatName> OutputFormatNames() { return kFormats; }

std::optional<OutputFormat> ParseOutputFormat(std::string_view name) {
  for (const OutputFormatName& entry : kFormats) {
    if (entry.name == name) return entry.format;
  }
  return std::nullopt;
}

bool PrintsFailedAnswers(OutputFormat format) {
  return format != OutputFormat::kCsv && format != OutputFormat::kTsv;
}

bool PicksFields(OutputFormat format) {
  return format != OutputFormat::kPretty && format != OutputFormat::kRaw;
}

Result<FieldSelection> ParseFieldSelection(std::string_view text) {
  FieldSelection selection;
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma, substr takes the rest. An empty path, as after a trailing comma in "a,",
    // fails below on its empty name.
    const std::string_view path = Trimmed(text.substr(0, comma));
    std::vector<FieldNode>* nodes = &selection.tree;
    FieldNode* node = nullptr;
    for (std::string_view rest = path;;) {
      const std::size_t dot = rest.find('.');
      const std::string_view name = rest.substr(0, dot);
      if (name.empty()) {
        return Error{"a field name is empty in \"" + std::string(path) +
                     "\"; fields are member names joined by dots, separated by commas"};
      }
      node = &Child(*nodes, name);
      nodes = &node->inside;
      if (dot == std::string_view::npos) break;
      rest.remove_prefix(dot + 1);
    }
    // The loop runs at least once and returns on an empty name, so node is set here. Only the last
    // name is marked whole: "b.c" leaves b partial.
    node->whole = true;
    // Paths are kept as written, duplicates included, so "a,a" gives two entries.
    selection.paths.emplace_back(path);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return selection;
}

}  // namespace sn

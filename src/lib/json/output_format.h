// The shapes an answer can be printed in, and the members an item-wise shape
// keeps: what --format and --fields choose.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace sn {

enum class OutputFormat { kPretty, kRaw, kCompact, kNdjson, kCsv, kTsv };

struct OutputFormatName {
  OutputFormat format;
  std::string_view name;
};

// Every format by its name, the default (pretty) first.
std::span<const OutputFormatName> OutputFormatNames();

std::optional<OutputFormat> ParseOutputFormat(std::string_view name);

// csv and tsv print an answer whose status is not 200 not at all: a table of
// an error is no table.
bool PrintsFailedAnswers(OutputFormat format);

// Whether --fields can pick the members of the format: no for pretty, which
// shows the answer, and raw, which is the answer.
bool PicksFields(OutputFormat format);

// A member to keep, by its path of names: "a" keeps a whole, "b.c" keeps c
// inside b. The fields of one node are in the order first named.
struct FieldNode {
  std::string name;
  bool whole = false;  // named itself, so kept whole whatever is named inside it
  std::vector<FieldNode> inside;
};

struct FieldSelection {
  // As named, for the columns of a table ("a", "b.c").
  std::vector<std::string> paths;
  // The same as a tree, for the members of an item: "b.c,a,b.d" keeps b (with c
  // and d) before a.
  std::vector<FieldNode> tree;

  bool empty() const { return paths.empty(); }
};

// Reads "a,b.c": names split at commas, paths at dots, blanks around a name
// left out. An Error naming the fault when a name is empty.
[[nodiscard]] Result<FieldSelection> ParseFieldSelection(std::string_view text);

}  // namespace sn

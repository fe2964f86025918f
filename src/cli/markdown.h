// Markdown pages for a command tree, one per available command, for a static
// web site: a second renderer over the same tree and flag listings as help
// (cli/help.h).
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "base/result.h"
#include "cli/command.h"

namespace cli {

struct MarkdownOptions {
  // Text written at the top of each page, given the page's file path.
  std::function<std::string(const std::string& file_path)> front_matter;
  // The link target for a page, given its file name such as "tool_fruit.md".
  std::function<std::string(const std::string& file_name)> link;
  std::string generator;  // named in the closing line
  std::chrono::year_month_day date;
};

// "tool fruit apple" gives "tool_fruit_apple.md".
std::string MarkdownFileName(const Chain& chain);
// Day without leading zero, English month abbreviation, year: "5-Jan-2025".
std::string FormatMarkdownDate(std::chrono::year_month_day date);

// One page, front matter excluded.
void WriteMarkdownPage(const Chain& chain, std::ostream& out, const MarkdownOptions& options);

// Writes the pages of the chain's command and its available descendants into
// dir, which must exist: children in alphabetical order before their parent,
// depth first. Stops at the first page that cannot be written and fails with
// its error; pages written before it stay.
[[nodiscard]] sn::Status WriteMarkdownTree(const Chain& chain, const std::string& dir,
                                           const MarkdownOptions& options);

}  // namespace cli

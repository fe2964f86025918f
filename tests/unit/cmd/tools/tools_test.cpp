// Which command lines call a hidden tool before the tree is searched: only its
// name as the first word, with the words it reads. Everything else, the tools
// that are commands of the tree included, is the tree's to find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmd/tools/tools.h"

namespace sn {
namespace {

TEST(Tools, OnlyTheFirstWordCallsAToolOutsideTheTree) {
  struct Case {
    cli::Args args;
    std::string tool;  // "" when the tree reads the command line
  };
  const std::vector<Case> cases = {
      {{"__complete"}, "__complete"},
      {{"__complete", "tracks", "--li"}, "__complete"},
      {{"__complete", "--help"}, "__complete"},
      {{"__man", "man"}, "__man"},
      {{"__man"}, ""},
      {{"__man", "a", "b"}, ""},
      {{"-d", "__complete", "tr"}, ""},
      {{"tracks", "__complete"}, ""},
      {{"--version"}, "--version"},
      {{"-d", "--version"}, ""},
      {{"generate-docs", "-o", "docs"}, ""},
      {{"completion", "bash"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    const ToolRecord* tool = FindTool(c.args);
    EXPECT_EQ(tool ? std::string(tool->name) : "", c.tool) << testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace sn

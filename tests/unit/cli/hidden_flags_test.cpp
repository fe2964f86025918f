// A hidden flag: parsed, completed and in man pages, but never in help or
// Markdown pages, whose texts are fixed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/complete.h"
#include "cli/help.h"
#include "cli/man.h"
#include "cli/markdown.h"
#include "unit/cli/test_tree.h"

namespace cli::testing {
namespace {

// The test tree with a hidden global --shape=round|square and a hidden local --core of apple.
class HiddenFlag : public ::testing::Test {
 protected:
  HiddenFlag() {
    Flag& shape = tree.root().persistent_flags.AddText("shape", "", "The shape of the output");
    shape.allowed = {"round", "square"};
    shape.hidden = true;
    tree.Find("fruit apple").flags.AddText("core", "", "Its core").hidden = true;
  }
  TestTree tree;
};

TEST_F(HiddenFlag, IsParsedLikeAnyOther) {
  const Result run = tree.Execute({"fruit", "apple", "--shape=square", "--core", "hard"});
  ASSERT_TRUE(run.ok()) << run.err;
  EXPECT_EQ(run.values.at("shape"), "square");
  EXPECT_EQ(run.values.at("core"), "hard");
  EXPECT_TRUE(run.changed.contains("shape"));
}

TEST_F(HiddenFlag, HelpAndMarkdownPagesLeaveItOut) {
  for (const std::string path : {"", "fruit", "fruit apple", "plain"}) {
    const Chain chain = tree.ChainOf(path);
    std::ostringstream page;
    WriteMarkdownPage(chain, page, {.link = [](const std::string& name) { return name; }});
    for (const std::string& text : {HelpText(chain), page.str()}) {
      EXPECT_EQ(text.find("shape"), std::string::npos) << "'" << path << "':\n" << text;
      EXPECT_EQ(text.find("core"), std::string::npos) << "'" << path << "':\n" << text;
      EXPECT_NE(text.find("--global"), std::string::npos) << "'" << path << "':\n" << text;
    }
  }
}

TEST_F(HiddenFlag, AGlobalsListingOfHiddenFlagsAloneIsLeftOut) {
  Command root{.use = "solo", .short_help = "Solo."};
  root.persistent_flags.AddText("shape", "", "The shape").hidden = true;
  root.Add(Command{.use = "leaf", .short_help = "A leaf.", .run = [](const Invocation&) {
                     return Outcome::Done();
                   }});
  const Chain leaf = Chain(root).Child(root.children.front());
  EXPECT_EQ(HelpText(leaf).find("Global Flags"), std::string::npos) << HelpText(leaf);
  std::ostringstream page;
  WriteMarkdownPage(leaf, page, {.link = [](const std::string& name) { return name; }});
  EXPECT_EQ(page.str().find("inherited"), std::string::npos) << page.str();
}

TEST_F(HiddenFlag, CompletionOffersItAndItsValues) {
  const auto texts = [this](const Args& words) {
    std::vector<std::string> out;
    for (const Candidate& candidate : Complete(tree.root(), words)) out.push_back(candidate.text);
    return out;
  };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(texts({"fruit", "apple", "--sh"}), (Texts{"--shape"}));
  EXPECT_EQ(texts({"fruit", "apple", "--co"}), (Texts{"--color", "--core"}));
  EXPECT_EQ(texts({"plain", "--shape="}), (Texts{"--shape=round", "--shape=square"}));
  EXPECT_EQ(texts({"plain", "--shape", "s"}), (Texts{"square"}));
}

TEST_F(HiddenFlag, ManPagesListIt) {
  std::ostringstream page;
  WriteManPage(tree.ChainOf("fruit apple"), page, {});
  EXPECT_NE(page.str().find("\\fB\\-\\-shape\\fR=round|\\:square"), std::string::npos)
      << page.str();
  EXPECT_NE(page.str().find("\\fB\\-\\-core\\fR"), std::string::npos) << page.str();
}

}  // namespace
}  // namespace cli::testing

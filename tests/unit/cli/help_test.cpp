/*
 * Checks the help and usage text that cli builds for the shared TestTree, and the Chain that links
 * a command to its ancestors for paths, flag lookup and listings. Whole help pages are compared
 * byte for byte, so the column padding in the expected strings is part of what is tested.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/help.h"
#include "unit/cli/test_tree.h"

namespace cli::testing {
namespace {

// Hidden commands are left out of the list, and the flags, help included, are sorted by name. The
// flag column is padded to the longest entry, -g, --global string.
TEST(CliHelp, RootListsAvailableCommandsAndSortedFlags) {
  TestTree tree;
  EXPECT_EQ(tree.Execute({"--help"}).out,
            "\nA tool for tests.\n"
            "\n"
            "Usage:\n"
            "  tool [command]\n"
            "\n"
            "Available Commands:\n"
            "  fruit       Fruit things\n"
            "  plain       Plain\n"
            "\n"
            "Flags:\n"
            "  -g, --global string   A global text\n"
            "  -h, --help            help for tool\n"
            "  -l, --loud            Be loud\n"
            "  -q, --quiet           Be quiet\n"
            "\n"
            "Use \"tool [command] --help\" for more information about a command.\n");
}

// apple's own flags keep their defined order with help last. The inherited flags follow under
// their own heading, sorted and padded to a width of their own, and a text flag with a default
// shows it quoted.
TEST(CliHelp, LeafKeepsDefinitionOrderAndShowsDefaultsAndBlankLines) {
  TestTree tree;
  EXPECT_EQ(tree.Execute({"fruit", "apple", "--help"}).out,
            "An apple\n"
            "\n"
            "Usage:\n"
            "  tool fruit apple [flags]\n"
            "\n"
            "Examples:\n"
            "  tool fruit apple --color=red\n"
            "\n"
            "Flags:\n"
            "      --color string   Its colour (default \"green\")\n"
            "      --bite string    A bite\n"
            "\n"
            "\n"
            "      --id string      An id\n"
            "  -h, --help           help for apple\n"
            "\n"
            "Global Flags:\n"
            "  -g, --global string   A global text\n"
            "  -l, --loud            Be loud\n"
            "  -q, --quiet           Be quiet\n");
}

// A group that has flags gets two use lines, and a hidden child such as secret appears nowhere on
// the page.
TEST(CliHelp, GroupHidesHiddenChildrenAndAddsFlagsToTheUseLine) {
  TestTree tree;
  const std::string help = tree.Execute({"fruit", "-h"}).out;
  EXPECT_NE(help.find("Usage:\n  tool fruit [command] [flags]\n  tool fruit [command]\n"),
            std::string::npos);
  EXPECT_NE(help.find("Available Commands:\n  apple       An apple\n  banana      A banana\n\n"),
            std::string::npos);
  EXPECT_EQ(help.find("secret"), std::string::npos);
  // A leaf's use line ends in [flags] and has no [command].
  EXPECT_EQ(tree.ChainOf("fruit banana").UseLine(), "tool fruit banana [flags]");
}

// In a sorted leaf, help takes its alphabetical place among the defined flags instead of coming
// last.
TEST(CliHelp, SortedLeafListsItsFlagsAlphabetically) {
  TestTree tree;
  const std::string help = tree.Execute({"plain", "--help"}).out;
  EXPECT_NE(help.find("      --alpha string   First letter\n"
                      "  -h, --help           help for plain\n"
                      "      --zeta string    Last letter\n"),
            std::string::npos);
}

// A hidden command still runs when named; with no handler it prints its short help and an empty
// line, ignores the extra word and succeeds.
TEST(CliHelp, NonRunnableLeafShowsOnlyItsDescription) {
  TestTree tree;
  tree.root().Add(Command{.use = "lone", .short_help = "Nothing to run", .hidden = true});
  const Result run = tree.Execute({"lone", "extra"});
  EXPECT_EQ(run.out, "Nothing to run\n\n");
  EXPECT_TRUE(run.ok());
}

// The -h output is exactly HelpText, with nothing added around it.
TEST(CliHelp, HelpTextIsTheDescriptionThenTheUsageText) {
  TestTree tree;
  const Chain apple = tree.ChainOf("fruit apple");
  EXPECT_EQ(HelpText(apple), "An apple\n\n" + UsageText(apple));
  EXPECT_EQ(tree.Execute({"fruit", "apple", "-h"}).out, HelpText(apple));
}

TEST(CliChain, PathsAndListingsFollowTheAncestors) {
  TestTree tree;
  const Chain apple = tree.ChainOf("fruit apple");
  EXPECT_EQ(apple.Path(), "tool fruit apple");
  EXPECT_EQ(apple.command().Name(), "apple");
  EXPECT_EQ(&apple.root(), &tree.root());
  EXPECT_EQ(apple.parent(), tree.root().FindChild("fruit"));
  EXPECT_EQ(apple.Parent().Path(), "tool fruit");
  // Two steps up from apple reach the root, whose parent is null.
  EXPECT_EQ(apple.Parent().Parent().parent(), nullptr);
  // The root's use line holds both [command] and [flags], unlike the use line of the plain leaf.
  EXPECT_EQ(Chain(tree.root()).UseLine(), "tool [command] [flags]");
  EXPECT_EQ(tree.ChainOf("plain").UseLine(), "tool plain [flags]");

  EXPECT_EQ(apple.HelpFlag().usage, "help for apple");
  // Each chain has its own help flag, found both by its name and by the shorthand h.
  EXPECT_EQ(apple.LookupShorthand('h'), &apple.HelpFlag());
  EXPECT_EQ(apple.LookupFlag("help"), &apple.HelpFlag());
  // Lookups climb to the root's persistent flags and return that very Flag, compared by address.
  EXPECT_EQ(apple.LookupFlag("global"), tree.root().persistent_flags.Find("global"));
  EXPECT_EQ(apple.LookupShorthand('q'), tree.root().persistent_flags.Find("quiet"));
  EXPECT_EQ(apple.LookupFlag("color")->default_text, "green");
  EXPECT_EQ(apple.LookupFlag("size"), nullptr);  // banana's, not apple's
  EXPECT_EQ(apple.LookupShorthand('x'), nullptr);

  const auto names = [](const std::vector<const Flag*>& flags) {
    std::vector<std::string> result;
    for (const Flag* flag : flags) result.push_back(flag->name);
    return result;
  };
  using Names = std::vector<std::string>;
  // Local flags keep their definition order with help appended; the root's sorted set puts help in
  // its alphabetical place.
  EXPECT_EQ(names(apple.LocalFlagsListed()), (Names{"color", "bite", "id", "help"}));
  EXPECT_EQ(names(apple.InheritedFlagsListed()), (Names{"global", "loud", "quiet"}));
  const Chain root(tree.root());
  EXPECT_EQ(names(root.LocalFlagsListed()), (Names{"global", "help", "loud", "quiet"}));
  EXPECT_TRUE(root.InheritedFlagsListed().empty());
}

// level: root "r", mid "m" (persistent flags of the same name); the leaf
// inherits the nearest one, and the nearest persistent_pre_run runs.
TEST(CliChain, TheNearestPersistentDeclarationWins) {
  std::string hooks;
  const auto hook = [&hooks](std::string name) {
    return [&hooks, name](const Invocation& inv) {
      hooks += name + ":" + inv.chain.Path() + ";";
      return Outcome::Done();
    };
  };
  std::string level;
  Command root{.use = "top", .persistent_pre_run = hook("top")};
  root.persistent_flags.AddText("level", "r", "Root level");
  Command& mid = root.Add(Command{.use = "mid", .persistent_pre_run = hook("mid")});
  mid.persistent_flags.AddText("level", "m", "Mid level");
  mid.Add(Command{.use = "leaf", .run = [&level](const Invocation& inv) {
                    level = *inv.flags.Text("level");
                    return Outcome::Done();
                  }});

  // Builds the same chain that Execute walks for the words mid leaf.
  const Chain leaf = Chain(root).Child(mid).Child(mid.children.front());
  EXPECT_EQ(leaf.LookupFlag("level"), mid.persistent_flags.Find("level"));
  EXPECT_EQ(*leaf.DefaultValues().Text("level"), "m");
  // Both level declarations are listed, although only mid's is used for lookup and defaults.
  EXPECT_EQ(leaf.InheritedFlagsListed().size(), 2u);  // each ancestor's declaration is listed

  std::ostringstream out, err;
  // Only the nearest persistent_pre_run, mid's, runs, and it sees the leaf's path.
  ASSERT_EQ(Execute(root, {"mid", "leaf"}, {out, err}).status(), 0) << err.str();
  EXPECT_EQ(level, "m");
  EXPECT_EQ(hooks, "mid:top mid leaf;");
  // An explicit value overrides mid's default; out and err are reused, so their text builds up
  // across both runs.
  ASSERT_EQ(Execute(root, {"mid", "leaf", "--level=x"}, {out, err}).status(), 0) << err.str();
  EXPECT_EQ(level, "x");
}

}  // namespace
}  // namespace cli::testing

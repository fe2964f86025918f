/*
 * Checks the help text that Execute writes for the TestTree command tree, comparing whole or
 * partial output byte for byte. Each test builds a fresh TestTree, sends a help request through
 * TestTree::Run and inspects Outcome::out. The root help lists its visible children and sorts its
 * flags. A leaf with sorting turned off keeps definition order. A group leaves out its hidden
 * children, and a hidden command with no run handler prints only its short description.
 */
#include <gtest/gtest.h>

#include "cli_test_tree.h"

namespace cli::testing {
namespace {

// The root's long_help starts with a newline, so the output opens with a blank line. The usage
// line reads "tool [command]" although use also holds "[flags]". The -h/--help flag is sorted in
// among g, l and q.
TEST(CliHelp, RootListsAvailableCommandsAndSortedFlags) {
  TestTree tree;
  EXPECT_EQ(tree.Run({"--help"}).out,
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

// Sorting is off for apple, so color, bite and id keep the order AddText gave them, and help comes
// last. The two newlines ending bite's usage text show as two blank lines. The root's persistent
// flags appear under Global Flags without -h.
TEST(CliHelp, LeafKeepsDefinitionOrderAndShowsDefaultsAndBlankLines) {
  TestTree tree;
  EXPECT_EQ(tree.Run({"fruit", "apple", "--help"}).out,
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

// fruit has children, so it gets two usage lines, one with [flags] and one with [command]. The
// hidden secret child must not appear anywhere in the text. banana's use has no "[flags]", yet
// UseLine adds it.
TEST(CliHelp, GroupHidesHiddenChildrenAndAddsFlagsToTheUseLine) {
  TestTree tree;
  const std::string help = tree.Run({"fruit", "-h"}).out;
  EXPECT_NE(help.find("Usage:\n  tool fruit [command] [flags]\n  tool fruit [command]\n"),
            std::string::npos);
  EXPECT_NE(help.find("Available Commands:\n  apple       An apple\n  banana      A banana\n\n"),
            std::string::npos);
  EXPECT_EQ(help.find("secret"), std::string::npos);
  EXPECT_EQ(tree.Find("fruit banana").UseLine(), "tool fruit banana [flags]");
}

// plain keeps the default sorting, so alpha is listed before help and zeta, although zeta was
// added first.
TEST(CliHelp, SortedLeafListsItsFlagsAlphabetically) {
  TestTree tree;
  const std::string help = tree.Run({"plain", "--help"}).out;
  EXPECT_NE(help.find("      --alpha string   First letter\n"
                      "  -h, --help           help for plain\n"
                      "      --zeta string    Last letter\n"),
            std::string::npos);
}

// lone has no run handler, so even with an extra word the output is only its short_help followed
// by a blank line, with no usage section.
TEST(CliHelp, NonRunnableLeafShowsOnlyItsDescription) {
  TestTree tree;
  auto lone = std::make_unique<Command>();
  lone->use = "lone";
  lone->short_help = "Nothing to run";
  lone->hidden = true;
  tree.root().AddCommand(std::move(lone));
  EXPECT_EQ(tree.Run({"lone", "extra"}).out, "Nothing to run\n\n");
}

}  // namespace
}  // namespace cli::testing

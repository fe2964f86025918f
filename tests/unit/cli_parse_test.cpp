/*
 * Checks how Execute parses command lines on the TestTree: where flags may stand, their long and
 * shorthand forms, errors printed with usage, required flags, suggestions for unknown root
 * commands, when help replaces running, and how bound variables and the persistent pre-run hook
 * see the result. Table tests build a fresh TestTree for each case, so flag values from one case
 * cannot leak into the next. Flags are then read back through TestTree::Find.
 */
#include <gtest/gtest.h>

#include "cli_test_tree.h"

namespace cli::testing {
namespace {

// One table row: the command line, the command path expected to run, the positional arguments that
// command receives, and flag name/value pairs to look up on the command that ran.
struct ParseCase {
  Args args;
  std::string ran;
  Args positional;
  std::vector<std::pair<std::string, std::string>> flags;  // path-independent lookups
};

// Flags placed before the subcommand names still reach the leaf. In "-gvalue" and "-g=v" the value
// is attached to the shorthand. In "-lqgx", l and q are set as booleans and g takes the rest, "x".
// Everything after "--" is positional, so those flags keep their defaults. An unknown word under
// fruit stops the descent and becomes a positional argument of fruit, and a lone "-" is
// positional.
TEST(CliParse, FlagFormsAndPlacement) {
  const std::vector<ParseCase> cases = {
      {{"fruit", "apple", "--color=red"}, "tool fruit apple", {}, {{"color", "red"}}},
      {{"fruit", "apple", "--color", "red"}, "tool fruit apple", {}, {{"color", "red"}}},
      {{"--color", "red", "fruit", "apple"}, "tool fruit apple", {}, {{"color", "red"}}},
      {{"fruit", "--id=7", "apple", "x"}, "tool fruit apple", {"x"}, {{"id", "7"}}},
      {{"-g", "v", "fruit", "apple"}, "tool fruit apple", {}, {{"global", "v"}}},
      {{"fruit", "apple", "-gvalue"}, "tool fruit apple", {}, {{"global", "value"}}},
      {{"fruit", "apple", "-g=v"}, "tool fruit apple", {}, {{"global", "v"}}},
      {{"fruit", "apple", "-lq"}, "tool fruit apple", {}, {{"loud", "true"}, {"quiet", "true"}}},
      {{"fruit", "apple", "-lqgx"}, "tool fruit apple", {}, {{"quiet", "true"}, {"global", "x"}}},
      {{"fruit", "apple", "--loud=false"}, "tool fruit apple", {}, {{"loud", "false"}}},
      {{"fruit", "apple", "--loud"}, "tool fruit apple", {}, {{"loud", "true"}}},
      {{"fruit", "apple", "--", "--color=red", "-l"}, "tool fruit apple", {"--color=red", "-l"},
       {{"color", "green"}, {"loud", "false"}}},
      {{"fruit", "apple", "--color="}, "tool fruit apple", {}, {{"color", ""}}},
      {{"fruit", "apple", "a", "apple"}, "tool fruit apple", {"a", "apple"}, {}},
      {{"fruit", "frob", "apple"}, "tool fruit", {"frob", "apple"}, {}},
      {{"fruit", "apple", "-"}, "tool fruit apple", {"-"}, {}},
  };
  for (const ParseCase& c : cases) {
    TestTree tree;
    const Outcome outcome = tree.Run(c.args);
    const std::string label = ::testing::PrintToString(c.args);
    ASSERT_TRUE(outcome.ok) << label << outcome.err;
    EXPECT_EQ(outcome.ran, c.ran) << label;
    EXPECT_EQ(outcome.args, c.positional) << label;
    for (const auto& [name, value] : c.flags) {
      // c.ran always starts with "tool ", which is five characters, so substr(5) turns "tool fruit
      // apple" into the path "fruit apple" that Find expects.
      EXPECT_EQ(tree.Find(c.ran.substr(5)).LookupFlag(name)->value, value) << label << " " << name;
    }
    // Every successful run calls the root's on_initialize exactly once.
    EXPECT_EQ(outcome.initialized, 1) << label;
  }
}

// "--id=" gives an empty value yet still marks id as changed, while color keeps its default and
// stays unchanged.
TEST(CliParse, ChangedMarksOnlyFlagsGivenOnTheCommandLine) {
  TestTree tree;
  ASSERT_TRUE(tree.Run({"fruit", "apple", "--id="}).ok);
  EXPECT_TRUE(tree.Find("fruit apple").LookupFlag("id")->changed);
  EXPECT_FALSE(tree.Find("fruit apple").LookupFlag("color")->changed);
}

// Every error leaves stdout empty and runs no handler. stderr gets the message, then the usage of
// the command named by the first two words, then a newline. banana's missing flags are named in
// definition order because its sorting is off, and the string returned by secret's run_e is
// printed after "Error: ".
TEST(CliParse, ErrorsAreReportedWithUsage) {
  struct ErrorCase {
    Args args;
    std::string message;
  };
  const std::vector<ErrorCase> cases = {
      {{"fruit", "apple", "--frob=1"}, "Error: unknown flag: --frob\n"},
      {{"fruit", "apple", "-x"}, "Error: unknown shorthand flag: 'x' in -x\n"},
      {{"fruit", "apple", "--color"}, "Error: flag needs an argument: --color\n"},
      {{"fruit", "apple", "-g"}, "Error: flag needs an argument: 'g' in -g\n"},
      {{"fruit", "apple", "--loud=maybe"},
       "Error: invalid argument \"maybe\" for \"-l, --loud\" flag: expected true or false\n"},
      {{"fruit", "banana"}, "Error: required flag(s) \"size\", \"bend\" not set\n"},
      {{"fruit", "banana", "--bend=1"}, "Error: required flag(s) \"size\" not set\n"},
      {{"fruit", "secret", "now"}, "Error: cannot do now\n"},
  };
  for (const ErrorCase& c : cases) {
    TestTree tree;
    const Outcome outcome = tree.Run(c.args);
    const std::string label = ::testing::PrintToString(c.args);
    EXPECT_FALSE(outcome.ok) << label;
    EXPECT_TRUE(outcome.out.empty()) << label;
    ASSERT_TRUE(outcome.err.starts_with(c.message)) << label << "\n" << outcome.err;
    // Every case has at least two words, so c.args[1] is in range.
    const Command& cmd = tree.Find(c.args[0] + " " + c.args[1]);
    EXPECT_EQ(outcome.err.substr(c.message.size()), cmd.UsageString() + "\n") << label;
    EXPECT_TRUE(outcome.ran.empty()) << label;
  }
}

// With --size given but --bend missing, the run fails, yet on_initialize has already run once. The
// required check therefore comes after initialization.
TEST(CliParse, RequiredFlagsAreCheckedAfterTheHooks) {
  TestTree tree;
  const Outcome outcome = tree.Run({"fruit", "banana", "--size="});
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.initialized, 1);
  EXPECT_TRUE(tree.Run({"fruit", "banana", "--size=", "--bend="}).ok);
}

// Unknown root words are compared case-insensitively with visible command names: "FRUT" and
// "fruits" suggest fruit, and "pl" suggests plain. The hidden secret and distant words get no
// suggestion block, and on_initialize is not called.
TEST(CliParse, UnknownCommandAtTheRootSuggestsCloseNames) {
  struct SuggestCase {
    std::string word;
    std::string suggestions;
  };
  for (const SuggestCase& c : {SuggestCase{"frobnicate", ""}, SuggestCase{"fruits", "\tfruit\n"},
                               SuggestCase{"pl", "\tplain\n"}, SuggestCase{"FRUT", "\tfruit\n"},
                               SuggestCase{"secrt", ""}}) {
    TestTree tree;
    const Outcome outcome = tree.Run({c.word, "--loud"});
    EXPECT_FALSE(outcome.ok);
    std::string expected = "Error: unknown command \"" + c.word + "\" for \"tool\"";
    if (!c.suggestions.empty()) expected += "\n\nDid you mean this?\n" + c.suggestions;
    expected += "\nRun 'tool --help' for usage.\n";
    EXPECT_EQ(outcome.err, expected);
    EXPECT_EQ(outcome.initialized, 0);
  }
}

// An empty command line, -h or --help at any depth (even with required flags unset), and a lone
// persistent flag on the non-runnable root all succeed. Each prints help on stdout and skips both
// on_initialize and every run handler.
TEST(CliParse, HelpAndNonRunnableCommandsShowHelpWithoutHooks) {
  for (const Args& args : std::vector<Args>{{}, {"--help"}, {"-h"}, {"fruit", "apple", "-h"},
                                            {"fruit", "banana", "--help"}, {"--loud"}}) {
    TestTree tree;
    const Outcome outcome = tree.Run(args);
    EXPECT_TRUE(outcome.ok);
    EXPECT_FALSE(outcome.out.empty());
    EXPECT_EQ(outcome.initialized, 0);
    EXPECT_TRUE(outcome.ran.empty());
  }
}

TEST(CliParse, BoundValuesFollowTheFlags) {
  TestTree tree;
  bool loud = false;
  std::string global;
  // The pointers refer to locals, so Execute writes parsed values into them directly. The locals
  // must outlive the Run call.
  tree.root().persistent_flags().Find("loud")->bound_bool = &loud;
  tree.root().persistent_flags().Find("global")->bound_text = &global;
  ASSERT_TRUE(tree.Run({"plain", "-l", "--global=x"}).ok);
  EXPECT_TRUE(loud);
  EXPECT_EQ(global, "x");
}

TEST(CliParse, PersistentPreRunSeesTheCommandAndArguments) {
  TestTree tree;
  std::string seen;
  // The hook is set on the root, yet it receives the leaf that runs and only that leaf's
  // positional arguments, here one word.
  tree.root().persistent_pre_run = [&seen](Command& cmd, const Args& args) {
    seen = cmd.CommandPath() + ":" + std::to_string(args.size());
  };
  ASSERT_TRUE(tree.Run({"fruit", "apple", "one"}).ok);
  EXPECT_EQ(seen, "tool fruit apple:1");
}

}  // namespace
}  // namespace cli::testing

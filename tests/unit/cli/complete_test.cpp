// Completion candidates for the word under the cursor, over the framework's test tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/complete.h"
#include "unit/cli/test_tree.h"

namespace cli::testing {
namespace {

using Candidates = std::vector<std::string>;

struct CompleteCase {
  const char* name;
  Args words;  // after the program name; the last one is under the cursor
  Candidates expected;
};

// Cases show by name in the test list and in failures, not as bytes.
void PrintTo(const CompleteCase& c, std::ostream* os) { *os << c.name; }

class CompleteTest : public ::testing::TestWithParam<CompleteCase> {
 protected:
  TestTree tree;
};

TEST_P(CompleteTest, OffersTheMatchingCandidates) {
  EXPECT_EQ(Complete(tree.root(), GetParam().words), GetParam().expected);
}

const Candidates kAppleFlags = {"--bite",  "--color", "--global", "--help", "--id", "--loud",
                                "--quiet", "-g",      "-h",       "-l",     "-q"};

INSTANTIATE_TEST_SUITE_P(
    Cases, CompleteTest,
    ::testing::Values(
        // Hidden commands are never offered, not even to a matching prefix.
        CompleteCase{"TopLevelCommands", {""}, {"fruit", "plain"}},
        CompleteCase{"CommandPrefix", {"fr"}, {"fruit"}},
        CompleteCase{"SubCommands", {"fruit", ""}, {"apple", "banana"}},
        CompleteCase{"HiddenNeverOffered", {"fruit", "se"}, {}},
        CompleteCase{"NoMatch", {"fruit", "zz"}, {}},
        CompleteCase{"FlagsBetweenCommands", {"-l", "--global", "x", "fruit", "a"}, {"apple"}},
        CompleteCase{"LeafOffersItsFlags", {"fruit", "apple", ""}, kAppleFlags},
        CompleteCase{"AllFlagsForADash", {"fruit", "apple", "-"}, kAppleFlags},
        CompleteCase{"LongFlagPrefix", {"fruit", "apple", "--co"}, {"--color"}},
        CompleteCase{"ShortFlag", {"fruit", "apple", "-g"}, {"-g"}},
        CompleteCase{"InheritedFlags", {"plain", "--q"}, {"--quiet"}},
        CompleteCase{"DefaultAfterEquals", {"fruit", "apple", "--color="}, {"--color=green"}},
        CompleteCase{"DefaultMustMatch", {"fruit", "apple", "--color=r"}, {}},
        CompleteCase{"NoDefaultNoCandidate", {"fruit", "apple", "--id="}, {}},
        CompleteCase{"UnknownFlagEquals", {"fruit", "apple", "--nope="}, {}},
        CompleteCase{"DefaultAsNextWord", {"fruit", "apple", "--color", ""}, {"green"}},
        // The word after a text flag is its value, never a command.
        CompleteCase{"ValueIsNoCommand", {"--global", "fruit", ""}, {"fruit", "plain"}},
        CompleteCase{"ShortFlagTakesNextWord", {"-lg", "fruit", "f"}, {"fruit"}},
        CompleteCase{"ShortFlagWithValue", {"-gfruit", "f"}, {"fruit"}},
        CompleteCase{"AfterDoubleDashOnlyArguments", {"fruit", "apple", "--", "-"}, {}}),
    [](const ::testing::TestParamInfo<CompleteCase>& info) { return info.param.name; });

TEST(CompleteEdgeTest, NoWordsAtAllListTheTopLevel) {
  TestTree tree;
  EXPECT_EQ(Complete(tree.root(), {}), (Candidates{"fruit", "plain"}));
}

TEST(CompleteEdgeTest, ACommandWithoutHandlerOrAvailableChildIsNotOffered) {
  TestTree tree;
  tree.Find("plain").run = nullptr;
  EXPECT_EQ(Complete(tree.root(), {""}), (Candidates{"fruit"}));
}

}  // namespace
}  // namespace cli::testing

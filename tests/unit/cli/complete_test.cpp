// Completion candidates for the word under the cursor, over the framework's test tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/complete.h"
#include "unit/cli/test_tree.h"

namespace cli::testing {
namespace {

using Candidates = std::vector<std::string>;

// Drops the descriptions, so the cases compare only the texts, in the order Complete returns them.
Candidates Texts(const std::vector<Candidate>& candidates) {
  Candidates texts;
  for (const Candidate& candidate : candidates) texts.push_back(candidate.text);
  return texts;
}

// name also becomes the generated test name, so each one must be unique and hold only letters,
// digits and underscores.
struct CompleteCase {
  const char* name;
  Args words;  // after the program name; the last one is under the cursor
  Candidates expected;
};

// Cases show by name in the test list and in failures, not as bytes.
void PrintTo(const CompleteCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest makes a new fixture for each case, so every case starts from an unmodified TestTree.
class CompleteTest : public ::testing::TestWithParam<CompleteCase> {
 protected:
  TestTree tree;
};

TEST_P(CompleteTest, OffersTheMatchingCandidates) {
  EXPECT_EQ(Texts(Complete(tree.root(), GetParam().words)), GetParam().expected);
}

// Sorted as plain strings, so every long flag comes before the short ones. It holds apple's own
// flags, help, and the flags inherited from the root.
const Candidates kAppleFlags = {"--bite",  "--color", "--global", "--help", "--id", "--loud",
                                "--quiet", "-g",      "-h",       "-l",     "-q"};

// In FlagsBetweenCommands, --global takes x as its value and -l takes none, so fruit is still read
// as a command. In ValuesOfAShorthand the last letter g names a text flag with no allowed values,
// so nothing is offered. In ShortFlagTakesNextWord that g takes fruit as its value, which leaves f
// at the top level.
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
        CompleteCase{
            "ValuesAfterEquals", {"fruit", "apple", "--color="}, {"--color=green", "--color=red"}},
        CompleteCase{"ValueMustMatch", {"fruit", "apple", "--color=r"}, {"--color=red"}},
        CompleteCase{"NoValuesNoCandidate", {"fruit", "apple", "--id="}, {}},
        CompleteCase{"UnknownFlagEquals", {"fruit", "apple", "--nope="}, {}},
        CompleteCase{"ValuesAsNextWord", {"fruit", "apple", "--color", ""}, {"green", "red"}},
        CompleteCase{"ValueAsNextWordMustMatch", {"fruit", "apple", "--color", "g"}, {"green"}},
        CompleteCase{"ValuesOfAShorthand", {"fruit", "apple", "-lg", ""}, {}},
        // The word after a text flag is its value, never a command.
        CompleteCase{"ValueIsNoCommand", {"--global", "fruit", ""}, {"fruit", "plain"}},
        CompleteCase{"ShortFlagTakesNextWord", {"-lg", "fruit", "f"}, {"fruit"}},
        CompleteCase{"ShortFlagWithValue", {"-gfruit", "f"}, {"fruit"}},
        CompleteCase{"AfterDoubleDashOnlyArguments", {"fruit", "apple", "--", "-"}, {}}),
    [](const ::testing::TestParamInfo<CompleteCase>& info) { return info.param.name; });

// An empty word list gives the same top level as a single empty word.
TEST(CompleteEdgeTest, NoWordsAtAllListTheTopLevel) {
  TestTree tree;
  EXPECT_EQ(Texts(Complete(tree.root(), {})), (Candidates{"fruit", "plain"}));
}

// Commands and flags carry their short help, while values from the allowed list carry an empty
// description.
TEST(CompleteEdgeTest, CommandsAndFlagsCarryTheirDescriptionsAndValuesNone) {
  TestTree tree;
  EXPECT_EQ(Complete(tree.root(), {"fruit", "a"}), (std::vector<Candidate>{{"apple", "An apple"}}));
  EXPECT_EQ(Complete(tree.root(), {"fruit", "apple", "--b"}),
            (std::vector<Candidate>{{"--bite", "A bite"}}));
  EXPECT_EQ(Complete(tree.root(), {"fruit", "apple", "-g"}),
            (std::vector<Candidate>{{"-g", "A global text"}}));
  EXPECT_EQ(Complete(tree.root(), {"fruit", "apple", "--color=g"}),
            (std::vector<Candidate>{{"--color=green", ""}}));
}

// The default huge is merged into the allowed values, and all three come out sorted; with no
// allowed values the default is the only candidate.
TEST(CompleteEdgeTest, ADefaultOutsideTheAllowedValuesIsOfferedToo) {
  TestTree tree;
  Command& plain = tree.Find("plain");
  plain.flags = FlagSet();
  plain.flags.AddText("size", "huge", "Its size").allowed = {"small", "large"};
  EXPECT_EQ(Texts(Complete(tree.root(), {"plain", "--size", ""})),
            (Candidates{"huge", "large", "small"}));
  plain.flags = FlagSet();
  plain.flags.AddText("size", "huge", "Its size");
  EXPECT_EQ(Texts(Complete(tree.root(), {"plain", "--size="})), (Candidates{"--size=huge"}));
}

// A list takes its pieces after each comma; a flag that takes any value offers
// the examples its usage names.
TEST(CompleteEdgeTest, ListsCompleteAfterACommaAndExamplesAreOffered) {
  // Pieces already in the list are not offered again: after 2, only 1 and 3 remain. The piece
  // being typed is matched as a prefix, and a value that is both an example and the default
  // appears once.
  TestTree tree;
  Command& plain = tree.Find("plain");
  plain.flags = FlagSet();
  Flag& stars = plain.flags.AddText("stars", "", "Stars");
  stars.allowed = {"1", "2", "3"};
  stars.list = true;
  Flag& places = plain.flags.AddText("places", "home", "Places");
  places.examples = {"work", "home", "park"};
  places.list = true;
  Flag& city = plain.flags.AddText("city", "", "A city");
  city.examples = {"Oslo", "Lima"};
  const std::vector<CompleteCase> cases = {
      {"AfterEqualsAndAComma", {"plain", "--stars=2,"}, {"--stars=2,1", "--stars=2,3"}},
      {"APieceBegun", {"plain", "--stars=1,3,"}, {"--stars=1,3,2"}},
      {"APieceToMatch", {"plain", "--stars=1,2"}, {"--stars=1,2"}},
      {"AsNextWord", {"plain", "--stars", "3,"}, {"3,1", "3,2"}},
      {"AnEmptyPiece", {"plain", "--stars=,"}, {"--stars=,1", "--stars=,2", "--stars=,3"}},
      {"ExamplesAndDefaultOnce",
       {"plain", "--places="},
       {"--places=home", "--places=park", "--places=work"}},
      {"ExamplesInAList", {"plain", "--places", "work,p"}, {"work,park"}},
      {"ExamplesAlone", {"plain", "--city", ""}, {"Lima", "Oslo"}},
      // Not a list: a comma is part of the one value.
      {"NoListNoPieces", {"plain", "--city=Oslo,"}, {}},
  };
  // These cases share one test, so each failure carries its case name.
  for (const CompleteCase& c : cases) {
    EXPECT_EQ(Texts(Complete(tree.root(), c.words)), c.expected) << c.name;
  }
}

// With run removed and no child to offer, plain drops out of the top-level candidates.
TEST(CompleteEdgeTest, ACommandWithoutHandlerOrAvailableChildIsNotOffered) {
  TestTree tree;
  tree.Find("plain").run = nullptr;
  EXPECT_EQ(Texts(Complete(tree.root(), {""})), (Candidates{"fruit"}));
}

}  // namespace
}  // namespace cli::testing

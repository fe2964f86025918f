// A word after a group that names none of its commands: the same error as a
// mistyped command at the root, before the configuration is read.
#include "support/sn_test.h"

namespace sntest {
namespace {

struct MistypedCase {
  std::string name;
  std::vector<std::string> args;
  std::string err;
};

void PrintTo(const MistypedCase& c, std::ostream* os) { *os << c.name; }

class MistypedCommandTest : public SnTest, public ::testing::WithParamInterface<MistypedCase> {};

TEST_P(MistypedCommandTest, FailsWithASuggestionBeforeReadingTheConfiguration) {
  // A token on standard input would be taken by a prompt and saved.
  const RunResult result = Sn(GetParam().args, {.input = "token\n"});
  EXPECT_TRUE(ExitedWith(result, 1));
  EXPECT_EQ(result.err, GetParam().err);
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(sn.ConfigExists());
  EXPECT_TRUE(server.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Groups, MistypedCommandTest,
    ::testing::Values(
        MistypedCase{"NearWord",
                     {"tracks", "metdata"},
                     "Error: unknown command \"metdata\" for \"sn tracks\"\n\nDid you mean this?\n"
                     "\tmetadata\n\nRun 'sn tracks --help' for usage.\n"},
        MistypedCase{"FarWord",
                     {"genres", "frob"},
                     "Error: unknown command \"frob\" for \"sn genres\"\n"
                     "Run 'sn genres --help' for usage.\n"},
        MistypedCase{"WordWithFlags",
                     {"-d", "tracks", "metdata", "--id=1", "--limit", "5"},
                     "Error: unknown command \"metdata\" for \"sn tracks\"\n\nDid you mean this?\n"
                     "\tmetadata\n\nRun 'sn tracks --help' for usage.\n"}),
    [](const ::testing::TestParamInfo<MistypedCase>& info) { return info.param.name; });

}  // namespace
}  // namespace sntest

// Configuration files found by fuzzing that once crashed the program or were
// silently changed on rewrite. Each is refused with a reason, and the store
// keeps only its defaults.
#include <gtest/gtest.h>

#include <string>

#include "cmd/root/config.h"

namespace sn {
namespace {

struct RefusedCase {
  const char* name;
  std::string content;
  std::string reason;
};

class ConfigRegressionTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ConfigRegressionTest, IsRefusedAndLeavesTheDefaults) {
  ConfigStore store("/nonexistent/.sonaris");
  const auto defaults = store.Settings();
  EXPECT_EQ(store.Parse(GetParam().content), GetParam().reason);
  EXPECT_EQ(store.Settings(), defaults);  // listing once threw for a key that is a list
  EXPECT_EQ(store.GetString("refresh_token"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigRegressionTest,
    ::testing::Values(
        RefusedCase{"KeyThatIsAList", "refresh_token: abc\n? [a, b]\n: c\n", "a key of the mapping is not a plain name"},
        RefusedCase{"KeyThatIsAMapping", "{x: 1}: 2\nrefresh_token: abc\n", "a key of the mapping is not a plain name"},
        RefusedCase{"KeyThatIsNull", "~: 1\nrefresh_token: abc\n", "a key of the mapping is not a plain name"},
        // Rewritten, these came back with U+FFFD or a mangled byte in place of the original.
        RefusedCase{"InvalidUtf8", "refresh_token: abc\nnote: caf\xe9\n", "the file is not UTF-8 text"},
        RefusedCase{"NulByte", std::string("refresh_token: abc\nret\0ries: 1\n", 31), "the file holds control characters"},
        RefusedCase{"Escape", "refresh_token: abc\nnote: \x1b[2J\n", "the file holds control characters"},
        // Read as text, written back as a line break: the next run could not read the file.
        RefusedCase{"LoneCarriageReturn", "refresh_token: abc\nn: a\rb: c\n", "the file holds control characters"}),
    [](const auto& info) { return info.param.name; });

TEST(ConfigRegression, TabsAndLineEndingsOfAnyKindAreStillText) {
  ConfigStore store("/nonexistent/.sonaris");
  EXPECT_EQ(store.Parse("refresh_token:\tabc\r\nretries_max: 5\r\n"), "");
  EXPECT_EQ(store.GetString("refresh_token"), "abc");
  EXPECT_EQ(store.GetInt("retries_max"), 5);
}

}  // namespace
}  // namespace sn

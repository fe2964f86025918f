// The examples a usage text names, which completion offers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmd/usage_examples.h"

namespace sn {
namespace {

TEST(UsageExamples, OnlyListsThatEndInDotsAreExamples) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"Platforms. Allowed values: 'amazon', 'spotify', ... (default: 'spotify')",
       {"amazon", "spotify"}},
      {"Allowed values for x: 'US', 'JP', .... Allowed values for y: 'JP', 'FR', ...",
       {"US", "JP", "FR"}},
      {"Type, allowed values: 'All Genres', 'Pop', ...", {"All Genres", "Pop"}},
      // The whole set is the flag's allowed values, not examples.
      {"Allowed values: 'a', 'b' (default: 'a')", {}},
      {"Allowed values: [all, artists, ...]", {}},
      {"Allowed values: 'a', 'b", {}},
      {"Allowed values: 10 to 100", {}},
      {"Any value", {}},
  };
  for (const auto& [usage, expected] : cases) {
    EXPECT_EQ(ExamplesInUsage(usage), expected) << usage;
  }
}

}  // namespace
}  // namespace sn

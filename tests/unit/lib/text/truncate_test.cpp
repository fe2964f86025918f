/*
 * Tests TruncateMiddle, which keeps a head and a tail of a string and joins them with "...". The
 * default lengths depend on the text's length, and an explicit head and tail override them.
 */
#include "lib/text/truncate.h"

#include <gtest/gtest.h>

namespace sn {
namespace {

// Letters cycles through a to z, so each kept end can be checked by position.
std::string Letters(std::size_t n) {
  std::string text;
  for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<char>('a' + i % 26));
  return text;
}

// Texts up to 40 long keep a third at each end (6 → 2, 40 → 13). Longer texts keep a quarter
// capped at 20: 41 → 10, 83 → 20, and 84 would give 21 but stays 20. Only the empty string is
// returned unchanged, while lengths 1 and 2 keep nothing and become "...".
TEST(TruncateMiddle, DefaultLengthsKeepAThirdThenAQuarterAtMostTwenty) {
  struct Case {
    std::size_t length;
    std::size_t kept;  // at each end; SIZE_MAX: unchanged
  };
  for (const Case& c : {Case{0, SIZE_MAX}, Case{1, 0}, Case{2, 0}, Case{3, 1}, Case{6, 2},
                        Case{40, 13}, Case{41, 10}, Case{83, 20}, Case{84, 20}, Case{500, 20}}) {
    const std::string text = Letters(c.length);
    const std::string expected =
        c.kept == SIZE_MAX ? text : text.substr(0, c.kept) + "..." + text.substr(c.length - c.kept);
    EXPECT_EQ(TruncateMiddle(text), expected) << "length " << c.length;
  }
  EXPECT_EQ(TruncateMiddle("abc"), "a...c");
  EXPECT_EQ(TruncateMiddle("abcdef"), "ab...ef");
}

TEST(TruncateMiddle, ExplicitLengths) {
  // A tail of 0 keeps only the head, and when head and tail together cover the whole text it is
  // returned unchanged.
  EXPECT_EQ(TruncateMiddle("abcdefgh", 4, 0), "abcd...");
  EXPECT_EQ(TruncateMiddle("abcdefgh", 4, 4), "abcdefgh");
  EXPECT_EQ(TruncateMiddle("abcdefgh", 1), "a...gh");  // tail keeps the default of 2
}

}  // namespace
}  // namespace sn

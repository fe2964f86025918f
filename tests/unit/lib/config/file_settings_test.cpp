// Configuration texts the store refuses, with the reason, and texts that look
// alike but are settings files. Many of them were found by fuzzing: they once
// crashed the program, were silently changed on rewrite, or took seconds.
#include <gtest/gtest.h>

#include <string>

#include "lib/config/store.h"
#include "lib/config/text_check.h"

namespace sn {
namespace {

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

struct RefusedCase {
  const char* name;
  std::string content;
  std::string reason;
};

// Cases show by name in the test list and in failures, not as bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedFileTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedFileTest, IsRefusedAndLeavesTheStoreAsItWas) {
  ConfigStore store("/nonexistent/.sonaris", {{"refresh_token", ""}, {"retries_max", "3"}});
  ASSERT_TRUE(store.Parse("refresh_token: before\n").ok());
  const auto before = store.Settings();
  const Status parsed = store.Parse(GetParam().content);
  ASSERT_FALSE(parsed.ok());
  EXPECT_EQ(parsed.error().message, GetParam().reason);
  EXPECT_EQ(store.Settings(), before);  // listing once threw for a key that is a list
}

const std::string kTooDeep = "the file nests collections more than 64 levels deep";

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    ::testing::Values(
        RefusedCase{"KeyThatIsAList", "refresh_token: abc\n? [a, b]\n: c\n",
                    "a key of the mapping is not a plain name"},
        RefusedCase{"KeyThatIsAMapping", "{x: 1}: 2\nrefresh_token: abc\n",
                    "a key of the mapping is not a plain name"},
        RefusedCase{"KeyThatIsNull", "~: 1\nrefresh_token: abc\n",
                    "a key of the mapping is not a plain name"},
        RefusedCase{"KeyThatIsAnAliasOfAList", "a: &l [1]\n*l : 2\n",
                    "a key of the mapping is not a plain name"},
        // A rewrite would keep only one of each.
        RefusedCase{"KeyTwice", "a: 1\nrefresh_token: abc\na: 2\n",
                    "a key appears twice in the mapping"},
        // yaml-cpp gives an empty document for it, which a rewrite would replace.
        RefusedCase{"UnreadableStart", ", x]\nrefresh_token: abc\n", "the file is not valid YAML"},
        // yaml-cpp reads these two escapes as bytes that are not UTF-8.
        RefusedCase{"NextLineEscape", "refresh_token: \"a\\Nb\"\n",
                    "the file holds an escape (\\N or \\_) that cannot be kept"},
        RefusedCase{"AliasOfTheWholeFile", "&all\nrefresh_token: abc\nsame: *all\n",
                    "an alias in the file stands for the whole file"},
        RefusedCase{"SecondDocument", "refresh_token: abc\n---\nb: 2\n",
                    "the file holds more than one YAML document"},
        // Rewritten, these came back with U+FFFD or a mangled byte in place of the original.
        RefusedCase{"InvalidUtf8", "refresh_token: abc\nnote: caf\xe9\n",
                    "the file is not UTF-8 text"},
        RefusedCase{"NonCharacter", "refresh_token: abc\nnote: a\uFFFFb\n",
                    "the file holds U+FFFE or U+FFFF, which YAML forbids"},
        RefusedCase{"NulByte", std::string("refresh_token: abc\nret\0ries: 1\n", 31),
                    "the file holds control characters"},
        RefusedCase{"Escape", "refresh_token: abc\nnote: \x1b[2J\n",
                    "the file holds control characters"},
        RefusedCase{"Delete", "refresh_token: abc\x7f\n", "the file holds control characters"},
        // Read as text, written back as a line break: the next run could not read the file.
        RefusedCase{"LoneCarriageReturn", "refresh_token: abc\nn: a\rb: c\n",
                    "the file holds control characters"},
        RefusedCase{"List", "- just\n- a list\n", "the file does not hold a YAML mapping"},
        RefusedCase{"Text", "plain text", "the file does not hold a YAML mapping"},
        // The parser spends seconds per megabyte of these before giving up.
        RefusedCase{"TenMegabytesOfBrackets", std::string(10 << 20, '['), kTooDeep},
        RefusedCase{"DeepFlowInBlock", "a:\n  b: " + Repeat("{x: ", 65) + "1" + Repeat("}", 65),
                    kTooDeep},
        RefusedCase{"DeepAfterQuotedText", "a: \"[\"\nb: " + Repeat("[", 65), kTooDeep}),
    [](const auto& info) { return info.param.name; });

TEST(ConfigFile, TabsAndLineEndingsOfAnyKindAreStillText) {
  ConfigStore store("/nonexistent/.sonaris", {});
  ASSERT_TRUE(store.Parse("refresh_token:\tabc\r\nretries_max: 5\r\n").ok());
  EXPECT_EQ(store.GetString("refresh_token"), "abc");
  EXPECT_EQ(store.GetInt("retries_max"), 5);
}

TEST(ConfigFile, EmptyDocumentsHoldNoSettings) {
  for (const std::string content :
       {"", "# only a comment\n", "~\n", "a: 1\n---\n", "a: 1\n...\n"}) {
    ConfigStore store("/nonexistent/.sonaris", {});
    EXPECT_TRUE(store.Parse(content).ok()) << content;
  }
}

// Brackets that are text, not collections, however many there are.
struct TextCase {
  const char* name;
  std::string content;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class BracketsAsTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(BracketsAsTextTest, AreNotCountedAsNesting) {
  ASSERT_TRUE(CheckConfigText(GetParam().content).ok());
  ConfigStore store("/nonexistent/.sonaris", {});
  const Status parsed = store.Parse(GetParam().content);
  EXPECT_TRUE(parsed.ok()) << parsed.error().message;
}

const std::string kBrackets = Repeat("[{", 100);

INSTANTIATE_TEST_SUITE_P(
    Texts, BracketsAsTextTest,
    ::testing::Values(
        TextCase{"DoubleQuoted", "a: \"" + kBrackets + "\"\nb: 1\n"},
        TextCase{"SingleQuoted", "a: 'it''s " + kBrackets + "'\nb: 1\n"},
        TextCase{"Plain", "a: x" + kBrackets + "\nb: 1\n"},
        TextCase{"Comment", "# " + kBrackets + "\na: 1 # " + kBrackets + "\n"},
        TextCase{"LiteralBlock", "a: |\n  " + kBrackets + "\n\n  more\nb: 1\n"},
        TextCase{"FoldedBlockInAList", "a:\n  - k: >\n      " + kBrackets + "\n  - 2\n"},
        TextCase{"QuotedInFlow", "a: [\"" + kBrackets + "\", '" + kBrackets + "']\n"},
        TextCase{"QuoteInsidePlainInFlow",
                 "a: [it's, " + Repeat("[", 63) + Repeat("]", 63) + "]\n"},
        TextCase{"SixtyFourLevels", "a: " + Repeat("[", 64) + Repeat("]", 64) + "\n"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace sn

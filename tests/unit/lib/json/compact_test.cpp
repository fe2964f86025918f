/*
 * Tests the two compactors: AppendCompactJson, which works on raw text, and AppendCompactTokens,
 * which walks a token range of a read document. Each case's document must first read as sound
 * JSON, so both compactors run only on input that parses. Both must append to what the string
 * already holds and give the same text, dropping blanks between tokens while keeping strings,
 * escapes, numbers and repeated names byte for byte.
 */
#include "lib/json/compact.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "lib/json/document.h"

namespace sn {
namespace {

// The name labels the case, the document is the input, and the compact text is the exact text
// expected after the prefix.
struct CompactCase {
  const char* name;
  std::string document;
  std::string compact;
};

void PrintTo(const CompactCase& c, std::ostream* out) { *out << c.name; }

class CompactJson : public testing::TestWithParam<CompactCase> {};

TEST_P(CompactJson, LeavesOutTheBlanksBetweenTokensAndNothingElse) {
  const CompactCase& c = GetParam();
  // ReadJson gets a copy it may change, so the raw compactor below still sees the case's text
  // unread.
  std::string checked = c.document;
  const Result<JsonDocument> document = ReadJson(checked, JsonTopLevel::kAnyValue);
  ASSERT_TRUE(document) << "not a sound document";
  // The "before " prefix shows that the result is appended and not assigned.
  std::string out = "before ";
  AppendCompactJson(c.document, out);
  EXPECT_EQ(out, "before " + c.compact);
  // The walk of the tokens writes the same.
  const JsonTokens& tokens = document->tokens();
  std::string by_tokens = "before ";
  // The range 0 to tokens.size() covers the whole document, and the result must match the text
  // walk exactly.
  AppendCompactTokens(tokens, 0, tokens.size(), by_tokens);
  EXPECT_EQ(by_tokens, "before " + c.compact);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, CompactJson,
    testing::Values(
        CompactCase{"indented", "{\n  \"a\": [\n    1,\n    2\n  ],\r\n\t\"b\" : {}\n}\n",
                    R"({"a":[1,2],"b":{}})"},
        CompactCase{"blanks_inside_strings_stay", R"({ "a b" : " x \t y " })",
                    R"({"a b":" x \t y "})"},
        CompactCase{"escaped_quotes_do_not_end_a_string", R"([ "a\" , \"b" , "c\\" , "\\\"" ])",
                    R"(["a\" , \"b","c\\","\\\""])"},
        CompactCase{"escapes_and_unicode_kept_as_written",
                    "[ \"\\u00e9 \\/ \\n\" , \"\xC3\xA9 \xF0\x9F\x8E\xB5\" ]",
                    "[\"\\u00e9 \\/ \\n\",\"\xC3\xA9 \xF0\x9F\x8E\xB5\"]"},
        CompactCase{"numbers_kept_as_written",
                    "[ 46.040 , 1E+300 , -0.0000001 , 12345678901234567 ]",
                    "[46.040,1E+300,-0.0000001,12345678901234567]"},
        CompactCase{"repeated_names_kept_in_order", R"({ "a" : 1 , "a" : 2 })", R"({"a":1,"a":2})"},
        CompactCase{"scalar_alone", "  null  ", "null"},
        CompactCase{"already_compact", R"({"a":[true,false,null,"x"]})",
                    R"({"a":[true,false,null,"x"]})"}),
    [](const testing::TestParamInfo<CompactCase>& info) { return std::string(info.param.name); });

// An empty text is never read with ReadJson, since it would not read; the raw compactor must leave
// the string as it was.
TEST(CompactJson, AnEmptyDocumentAppendsNothing) {
  std::string out = "x";
  AppendCompactJson("", out);
  EXPECT_EQ(out, "x");
}

}  // namespace
}  // namespace sn

/*
 * Tests how FindAnswerList picks the JSON array that item-wise output walks. Each document is read
 * as any top-level value; the found list must open with a '[' token, and its source text, spacing
 * included, must equal the expected text. An array under "obj" wins even when written with
 * escapes, and a repeated "obj" resolves to the last one. Otherwise the only array-valued
 * top-level member is picked, and a top-level array is itself the list. Two arrays without "obj",
 * arrays only nested deeper, an empty object and null give none.
 */
#include "lib/json/answer_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "lib/json/document.h"
#include "lib/json/token_walk.h"

namespace sn {
namespace {

struct ListCase {
  const char* name;
  std::string document;
  std::optional<std::string> list;  // its text, none when the answer has none
};

void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class AnswerListTest : public testing::TestWithParam<ListCase> {};

TEST_P(AnswerListTest, FindsTheListThatItemWiseOutputWalks) {
  const ListCase& c = GetParam();
  std::string json = c.document;
  const Result<JsonDocument> document = ReadJson(json, JsonTopLevel::kAnyValue);
  ASSERT_TRUE(document) << document.error().message;
  const JsonTokens& tokens = document->tokens();
  const std::optional<AnswerList> list = FindAnswerList(tokens);
  ASSERT_EQ(list.has_value(), c.list.has_value());
  // Both sides agree that there is no list, so there is nothing more to compare.
  if (!list) return;
  EXPECT_EQ(tokens.Kind(list->open), '[');
  EXPECT_EQ(ValueText(tokens, list->open, list->end), *c.list);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerListTest,
    testing::Values(
        ListCase{"obj_array", R"({"obj": [1, {"a": [2]}], "count": 2})", R"([1, {"a": [2]}])"},
        ListCase{"obj_before_other_arrays", R"({"tags": [1], "obj": [], "more": [2]})", "[]"},
        ListCase{"obj_written_with_escapes", R"({"o\u0062j": [3], "x": [4]})", "[3]"},
        ListCase{"obj_not_an_array_and_one_array", R"({"obj": {"items": [1]}, "items": [5]})",
                 "[5]"},
        ListCase{"only_array_member", R"({"total": 3, "data": [ "a" , "b" ]})", R"([ "a" , "b" ])"},
        ListCase{"repeated_obj_takes_the_last", R"({"obj": [1], "n": 1, "obj": [2]})", "[2]"},
        ListCase{"document_is_an_array", R"([{"a": 1}])", R"([{"a": 1}])"},
        ListCase{"two_arrays_and_no_obj", R"({"a": [1], "b": [2]})", std::nullopt},
        ListCase{"no_array", R"({"obj": {"id": 1}, "n": {"list": [1]}})", std::nullopt},
        ListCase{"empty_object", "{}", std::nullopt}, ListCase{"null", "null", std::nullopt}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sn

#include "lib/json/tokens.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <string>

namespace sn {
namespace {

// A padded copy that outlives the tokens read from it.
struct Padded {
  explicit Padded(std::string json) : text(std::move(json)) {
    text.append(simdjson::SIMDJSON_PADDING, ' ');
  }
  std::string_view view() const {
    return std::string_view(text).substr(0, text.size() - simdjson::SIMDJSON_PADDING);
  }
  std::string text;
};

// {"data":[{"id":0,"tags":["a"]},{"id":1,...}...]} of about the given size.
std::string ManyObjects(std::size_t bytes) {
  std::string json = R"({"data":[)";
  for (int i = 0; json.size() < bytes; ++i) {
    if (i > 0) json += ',';
    json += R"({"id":)" + std::to_string(i) + R"(,"tags":["a","b"]})";
  }
  return json + "]}";
}

TEST(JsonTokens, SplitsAreCommasWithTheContainersOpenAroundThem) {
  const Padded json(ManyObjects(4 * JsonTokens::kSplitBytes));
  JsonTokens tokens;
  ASSERT_TRUE(tokens.Read(json.view(), JsonTopLevel::kObjectOrNull));
  ASSERT_GE(tokens.Splits().size(), 3u);
  std::size_t previous = 0;
  for (const JsonTokens::Split& split : tokens.Splits()) {
    EXPECT_GT(split.comma, previous);
    previous = split.comma;
    EXPECT_EQ(tokens.Kind(split.comma), ',');
    // Each lies in the outer object (bit 0), its list (bit 1) and, when it
    // is not between two members of the list, one of its objects (bit 2)
    // or a list of tags (bit 3 clear).
    ASSERT_GE(split.depth, 2u);
    ASSERT_LE(split.depth, 4u);
    EXPECT_EQ(split.objects & 0b11, 0b01u);
    if (split.depth >= 3) {
      EXPECT_EQ(split.objects >> 2 & 1, 1u);
    }
    if (split.depth == 4) {
      EXPECT_EQ(split.objects >> 3, 0u);
    }
  }
}

TEST(JsonTokens, NoSplitLiesInAnObjectWhoseNamesRepeat) {
  // The list sits in an object that repeats "x", so it prints out of order.
  std::string inner = ManyObjects(3 * JsonTokens::kSplitBytes);
  const Padded json(R"({"x":1,"wrap":)" + inner + R"(,"x":2})");
  JsonTokens tokens;
  ASSERT_TRUE(tokens.Read(json.view(), JsonTopLevel::kObjectOrNull));
  EXPECT_TRUE(tokens.Splits().empty());

  const Padded plain(R"({"x":1,"wrap":)" + inner + R"(,"y":2})");
  ASSERT_TRUE(tokens.Read(plain.view(), JsonTopLevel::kObjectOrNull));
  EXPECT_FALSE(tokens.Splits().empty());
}

}  // namespace
}  // namespace sn

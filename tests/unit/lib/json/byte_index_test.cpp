#include "lib/json/byte_index.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lib/json/tokens.h"

namespace sn {
namespace {

struct Indexed {
  JsonFault fault;
  std::vector<std::uint32_t> positions;  // on success only
  bool operator==(const Indexed&) const = default;
};

Indexed ByBytes(const std::string& text) {
  std::vector<std::uint32_t> positions(text.size());
  std::size_t count = 0;
  const JsonFault fault = IndexByBytes(text, positions.data(), count);
  positions.resize(fault == JsonFault::kNone ? count : 0);
  return {fault, positions};
}

Indexed BySimdjson(const std::string& text) {
  std::string padded = text;
  padded.append(simdjson::SIMDJSON_PADDING, ' ');
  std::unique_ptr<simdjson::internal::dom_parser_implementation> library;
  EXPECT_EQ(simdjson::get_active_implementation()->create_dom_parser_implementation(
                std::max<std::size_t>(text.size(), 64), kMaxJsonDepth, library),
            simdjson::SUCCESS);
  const JsonFault fault =
      JsonFaultOf(library->stage1(reinterpret_cast<const std::uint8_t*>(padded.data()), text.size(),
                                  simdjson::stage1_mode::regular));
  Indexed indexed{fault, {}};
  if (fault == JsonFault::kNone) {
    const std::uint32_t* begin = library->structural_indexes.get();
    indexed.positions.assign(begin, begin + library->n_structural_indexes);
  }
  return indexed;
}

// Each text is indexed as simdjson's first stage indexes it: the same
// fault, or the same tokens.
TEST(IndexByBytes, AgreesWithTheLibrarysFirstStage) {
  const std::vector<std::string> texts = {
      R"({"a":[1,-2.5e3,true,null,"x\"y\\"],"b":{}})",
      R"({"k":"v","n":1,"t":true})",
      " \t\r\n[ 1 , 2 ]\n",
      // Escapes outside strings, and quotes right after a run of characters.
      R"(\"a" \\"b" x\\\"c")",
      R"(1"a" tru"e")",
      // Control characters: form feed and SUB outside strings are tokens.
      "[1\f2\x1A"
      "3\x01 4]",
      // Faults, alone and together, in their order of precedence.
      "",
      " \n ",
      R"({"open": "never closed)",
      "[\"a\x01b\"]",
      "[\"\\\x1f\"]",
      "[\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5\"]",
      "[\"\xed\xa0\x80\"]",
      "[\"\xc0\xaf\"]",
      "[\"\xf4\x90\x80\x80\"]",
      "[1] \xe2\x82",
      "\xff \"a\x02",
      "\xff \"a\x02\"",
      "\xff\x01",
  };
  for (const std::string& text : texts) EXPECT_EQ(ByBytes(text), BySimdjson(text)) << text;
}

// A small document read whole takes this way, and reads as it does when
// cut into pieces, which simdjson indexes (the first piece ends before the
// document does, so it is not read whole).
TEST(IndexByBytes, SmallDocumentsReadAsPiecesDo) {
  std::string json = "[";
  for (int i = 0; i < 40; ++i) json += R"({"a":[1,2.5,{"b":"c"}],"d":"\u00e9", "e" : [ ] },)";
  json += "null]";
  const std::string padded = json + std::string(simdjson::SIMDJSON_PADDING, ' ');
  const std::string_view text = std::string_view(padded).substr(0, json.size());
  ASSERT_LE(text.size(), JsonTokens::kSmallBytes);
  JsonTokens whole, pieces(64);
  ASSERT_TRUE(whole.Read(text, JsonTopLevel::kAnyValue));
  ASSERT_TRUE(pieces.Read(text, JsonTopLevel::kAnyValue));
  ASSERT_EQ(whole.size(), pieces.size());
  for (std::size_t i = 0; i < whole.size(); ++i) {
    EXPECT_EQ(whole.Start(i), pieces.Start(i)) << i;
    EXPECT_EQ(whole.Verbatim(i), pieces.Verbatim(i)) << i;
  }
}

}  // namespace
}  // namespace sn

#include "lib/json/tokens.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <sstream>
#include <string>
#include <vector>

#include "lib/json/printer.h"

namespace sn {
namespace {

// What printing json shows, or the decoder's message; read whole, or ahead
// as it arrives in steps of the given size first. Checked only, "sound"
// stands for what is shown.
std::string Shown(std::string json, std::size_t step = 0,
                  JsonReading reading = JsonReading::kForPrinting) {
  JsonReadAhead ahead;
  if (step > 0) {
    ahead.Begin(JsonTopLevel::kAnyValue, reading);
    std::string arriving;
    arriving.reserve(json.size() / 3);  // so that it moves as it grows
    for (std::size_t at = 0; at < json.size(); at += step) {
      arriving.append(json, at, step);
      ahead.Arrived(arriving);
    }
    json = std::move(arriving);
  }
  Result<JsonDocument> document =
      ReadJson(json, JsonTopLevel::kAnyValue, step > 0 ? &ahead : nullptr, reading);
  if (!document) return "error: " + document.error().message;
  if (reading == JsonReading::kCheckOnly) return "sound";
  std::ostringstream out;
  if (Status written = WriteJson(*document, out, false); !written) return "write failed";
  return out.str();
}

// A list of copies of element, large enough to be read in many pieces, and
// what printing it shows, built from how the element alone is shown.
struct Repeated {
  std::string json;
  std::string shown;
};
Repeated ManyOf(const std::string& element, std::size_t bytes) {
  std::string alone = Shown("[" + element + "]");  // "[\n  ...\n]\n"
  alone = alone.substr(2, alone.size() - 5);
  Repeated list{"[", "[\n"};
  for (bool first = true; list.json.size() < bytes; first = false) {
    if (!first) {
      list.json += ',';
      list.shown += ",\n";
    }
    list.json += element;
    list.shown += alone;
  }
  list.json += ']';
  list.shown += "\n]\n";
  return list;
}

struct PieceCase {
  const char* name;
  std::string element;
};
void PrintTo(const PieceCase& c, std::ostream* out) { *out << c.name; }

class JsonReadInPieces : public testing::TestWithParam<PieceCase> {};

// A large document is indexed in pieces that end after a comma; pieces that
// would end inside a string, or cannot end at all, must change nothing.
TEST_P(JsonReadInPieces, ReadInPiecesOrAheadPrintsAsTheWhole) {
  const Repeated list = ManyOf(GetParam().element, 3 * 1024 * 1024);
  EXPECT_EQ(Shown(list.json), list.shown);
  EXPECT_EQ(Shown(list.json, 0, JsonReading::kCheckOnly), "sound");
  for (const std::size_t step : {std::size_t{16} << 10, std::size_t{1} << 20}) {
    EXPECT_EQ(Shown(list.json, step), list.shown) << "arriving in steps of " << step;
    EXPECT_EQ(Shown(list.json, step, JsonReading::kCheckOnly), "sound") << step;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Elements, JsonReadInPieces,
    testing::Values(
        PieceCase{
            "Objects",
            R"({"id":12345678901,"name":"Caf\u00e9 \"N\"","score":28.02,"ok":true,"tags":["a","b"],"none":null})"},
        // Each comma before a quote, brace or bracket here stands inside a
        // string, where no piece may end.
        PieceCase{"CutsInsideStrings", R"(["a,","b,{","c,[","d\\,\"",{"e,":"f,"}])"},
        PieceCase{"NonAsciiAndControlsToEscape",
                  R"({"ñame":"Ærø ✓ \u0001 \u007f","x":[1,2,{"y":-0.5e-3}]})"},
        PieceCase{"RepeatedNames", R"({"a":1,"b":[{"c":1,"c":2}],"a":3})"},
        PieceCase{"LongerThanAPiece", "\"" + std::string(600 * 1024, 'x') + ",\""}),
    [](const testing::TestParamInfo<PieceCase>& info) { return info.param.name; });

// Read ahead or not, and wherever in the pieces the fault lies, a broken
// document gets the message a whole reading gives; a fault of the first stage
// (here invalid UTF-8, replaced and then read again; or a control character)
// outranks a misplaced token before it. A reading that only checks refuses
// each with the same message.
TEST(JsonBrokenInPieces, FailsAsAWholeReadingFails) {
  const std::string body = ManyOf(R"({"id":1,"name":"x"})", 2 * 1024 * 1024).json;
  const std::string early_fault = "[" + std::string(R"({"id":1 "name":"x"},)") + body.substr(1);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {body.substr(0, body.size() - 1),
       "error: " + std::string(JsonFaultMessage(JsonFault::kIncomplete))},
      {body + ",", "error: " + std::string(JsonFaultMessage(JsonFault::kTrailing))},
      {early_fault, "error: " + std::string(JsonFaultMessage(JsonFault::kStructure))},
      {early_fault.substr(0, early_fault.size() - 1) + ",\"\x01\"]",
       "error: " + std::string(JsonFaultMessage(JsonFault::kUnescaped))},
  };
  for (const auto& [json, message] : cases) {
    EXPECT_EQ(Shown(json), message);
    EXPECT_EQ(Shown(json, 64 * 1024), message);
    EXPECT_EQ(Shown(json, 0, JsonReading::kCheckOnly), message);
    EXPECT_EQ(Shown(json, 64 * 1024, JsonReading::kCheckOnly), message);
  }
  // A member checked with the members around it, as most are, fails as one
  // checked alone: at the start of an object, after others, and in the last
  // tokens of the document.
  const std::vector<std::pair<std::string, JsonFault>> members = {
      {R"("b":tru)", JsonFault::kTrue},
      {R"("b":01)", JsonFault::kNumber},
      {R"("b":-)", JsonFault::kNumber},
      {R"("b":"\x")", JsonFault::kString},
      {R"("\x":1)", JsonFault::kString},
      {R"("b":"x" "c":2)", JsonFault::kStructure},
      {R"("b" 2)", JsonFault::kStructure},
      {R"("b":,"c":1)", JsonFault::kStructure},
      {R"(2:3)", JsonFault::kStructure},
      {R"("b":1,})", JsonFault::kStructure},
      {R"("b":[1})", JsonFault::kStructure},
  };
  const std::string list = body.substr(0, body.size() - 1);
  for (const auto& [member, code] : members) {
    const std::string message = "error: " + std::string(JsonFaultMessage(code));
    for (const std::string& object : {"{" + member + "}", R"({"a":1,"id":2,)" + member + "}"}) {
      EXPECT_EQ(Shown(list + "," + object + "]"), message) << object;
      EXPECT_EQ(Shown(list + "," + object + R"(,{"id":3}])", 64 * 1024), message) << object;
      EXPECT_EQ(Shown("[" + object + "]"), message) << object;
      EXPECT_EQ(Shown(list + "," + object + "]", 0, JsonReading::kCheckOnly), message) << object;
      EXPECT_EQ(Shown("[" + object + "]", 0, JsonReading::kCheckOnly), message) << object;
      EXPECT_EQ(Shown(object, 0, JsonReading::kCheckOnly), message) << object;
    }
  }
  // Invalid UTF-8 late in the document is replaced, then the early fault is
  // the one found.
  EXPECT_EQ(Shown(early_fault.substr(0, early_fault.size() - 1) + ",\"\xff\"]", 64 * 1024),
            cases[2].second);
}

}  // namespace
}  // namespace sn

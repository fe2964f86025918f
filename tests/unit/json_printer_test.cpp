/*
 * Checks WriteJson, which parses a JSON text and, only when it all parses, writes it back with two
 * blanks of indent per level, optionally in terminal colours; otherwise it fills in the decoder's
 * message. The Print helper catches the output in memory so each case compares exact text. Cases
 * cover empty containers, numbers, strings, repeated names, broken input, the nesting limit, the
 * allowed top-level values, and the two public printers that write to standard output.
 */
#include "lib/helpers/json_printer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace sn {
namespace {

struct Printed {
  bool ok;
  std::string text;   // what was written
  std::string error;  // the decoder's message when not ok
};

// open_memstream grows a buffer as output is written, and data and size are only settled once the
// stream is closed. So fclose must come before the assign, and the buffer the stream allocated is
// released with free.
Printed Print(std::string json, bool color = false, JsonTopLevel accept = JsonTopLevel::kAnyValue) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  Printed printed;
  printed.ok = WriteJson(json, accept, color, out, printed.error);
  std::fclose(out);
  printed.text.assign(data, size);
  std::free(data);
  return printed;
}

// The printed text of a document that must print.
std::string Plain(std::string json) {
  // Uses no colour, accepts any top-level value, and reports the decoder's message if the document
  // fails to parse.
  const Printed printed = Print(std::move(json));
  EXPECT_TRUE(printed.ok) << printed.error;
  return printed.text;
}

TEST(JsonPrinter, IndentsNestedObjectsAndListsByTwoBlanksPerLevel) {
  EXPECT_EQ(Plain(R"({"a":1,"b":[true,{"c":null,"d":[false,"x"]}],"e":{"f":"g"}})"),
            "{\n"
            "  \"a\": 1,\n"
            "  \"b\": [\n"
            "    true,\n"
            "    {\n"
            "      \"c\": null,\n"
            "      \"d\": [\n"
            "        false,\n"
            "        \"x\"\n"
            "      ]\n"
            "    }\n"
            "  ],\n"
            "  \"e\": {\n"
            "    \"f\": \"g\"\n"
            "  }\n"
            "}\n");
  // An empty list's closing bracket is not placed at its opening's indent: at depth 1 here it gets
  // six blanks.
  EXPECT_EQ(Plain("[[1,2],[]]"), "[\n  [\n    1,\n    2\n  ],\n  [\n      ]\n]\n");
}

// An empty object prints an empty line between its braces and closes at the indent of its name. An
// empty list closes with 2, 6 and 10 blanks at depths 0, 1 and 2, four per level plus two. Blanks
// around the input change nothing.
TEST(JsonPrinter, EmptyObjectsAndListsKeepTheirOwnShape) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{}", "{\n\n}\n"},
      {"[]", "[\n  ]\n"},
      {R"({"a":{}})", "{\n  \"a\": {\n\n  }\n}\n"},
      {R"({"a":[]})", "{\n  \"a\": [\n      ]\n}\n"},
      {R"([[[]]])", "[\n  [\n    [\n          ]\n  ]\n]\n"},
      {" { } ", "{\n\n}\n"},
  };
  for (const auto& [json, text] : cases) EXPECT_EQ(Plain(json), text) << json;
}

// Whole values written with a fraction or exponent print as whole numbers ("1.5E3" gives "1500").
// The exceptions are the two rows at or above 9223372036854775808, which keep six decimals like
// other fractions. Integers keep every digit, even past 64 bits, and "-0" keeps its sign while
// "-0.0" prints as "0".
TEST(JsonPrinter, NumbersKeepTheirValueExactly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"3", "3"},
      {"3.0", "3"},
      {"3e0", "3"},
      {"1.5E3", "1500"},
      {"-3e0", "-3"},
      {"2.5", "2.500000"},
      {"-0.25", "-0.250000"},
      {"0.1", "0.100000"},
      {"123456789.123", "123456789.123000"},
      {"12345678901.5", "12345678901.500000"},
      {"0.00001", "0.000010"},
      // "%f" would lose these, so they take the shortest exact form.
      {"0.0000001", "1e-07"},
      {"0.123456789", "0.123456789"},
      {"5e-324", "5e-324"},
      {"1e300",
       "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704"
       "443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799"
       "945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160.000000"},
      {"9223372036854775808.0", "9223372036854775808.000000"},
      // Integers keep every digit, whatever their size.
      {"7234567890123456789", "7234567890123456789"},
      {"9007199254740993", "9007199254740993"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"-0", "-0"},
      {"-0.0", "0"},
      // Beyond the range of a double: as written.
      {"1e400", "1e400"},
      {"-2.5e-400", "-2.5e-400"},
  };
  // Each case is checked at top level and again as a list member inside an object, so the rules
  // hold at any indent.
  for (const auto& [json, text] : cases) {
    EXPECT_EQ(Plain(json), text + "\n") << json;
    EXPECT_EQ(Plain(R"({"n":[)" + json + "]}"), "{\n  \"n\": [\n    " + text + "\n  ]\n}\n") << json;
  }
}

TEST(JsonPrinter, TextsAreWrittenJsonEscaped) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"("say \"hi\"")", R"("say \"hi\"")"},
      {R"("back\\slash")", R"("back\\slash")"},
      {R"("\/")", R"("/")"},
      {R"("\n\t\r\b\f")", R"("\n\t\r\b\f")"},
      {R"("\u0000")", R"("\u0000")"},
      {R"("\u001b[31mred")", R"("\u001b[31mred")"},
      {R"("bell\u0007")", R"("bell\u0007")"},
      {"\"raw\x7f del\"", R"("raw\u007f del")"},
      {R"("\u007f")", R"("\u007f")"},
      {"\"c1 \xc2\x9b[2J\"", R"("c1 \u009b[2J")"},
      {R"("\u0085")", R"("\u0085")"},
      // What is not a control character stays as it is.
      {"\"\xc2\xa0nbsp \xc2\xbf\"", "\"\xc2\xa0nbsp \xc2\xbf\""},
      {R"("caf\u00e9 Stra\u00dfe")", "\"caf\xc3\xa9 Stra\xc3\x9f" "e\""},
      {"\"caf\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x98\x80\"", "\"caf\xc3\xa9 \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x98\x80\""},
      {R"("\ud83d\ude00")", "\"\xf0\x9f\x98\x80\""},
      {R"("\u2028")", "\"\xe2\x80\xa8\""},
      // A lone surrogate stands for no character; invalid UTF-8 neither.
      {R"("\ud800x")", "\"\xef\xbf\xbdx\""},
      {"\"a\xff" "b\"", "\"a\xef\xbf\xbd" "b\""},
      {"\"cut \xe2\x82\"", "\"cut \xef\xbf\xbd\""},
      {"\"overlong \xc0\xaf\"", "\"overlong \xef\xbf\xbd\xef\xbf\xbd\""},
      {"\"surrogate \xed\xa0\x80!\"", "\"surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd!\""},
      // Long runs are scanned in blocks: special characters anywhere in them.
      {R"("0123456789abcdef\u0001ghijklmnopqrstuv\"wxyz")", R"("0123456789abcdef\u0001ghijklmnopqrstuv\"wxyz")"},
  };
  for (const auto& [json, text] : cases) {
    EXPECT_EQ(Plain(json), text + "\n") << json;
    EXPECT_EQ(Plain("{" + json + ":0}"), "{\n  " + text + ": 0\n}\n") << json;
  }
}

// A name given twice keeps its first place and its last value. Names match after decoding, and the
// rule holds inside nested objects, in the winning value and in dropped ones alike.
TEST(JsonPrinter, RepeatedNamePrintsOnceWhereFirstSeenWithItsLastValue) {
  EXPECT_EQ(Plain(R"({"a":1,"b":2,"a":3})"), "{\n  \"a\": 3,\n  \"b\": 2\n}\n");
  // Names are compared as decoded.
  EXPECT_EQ(Plain(R"({"a":1,"\u0061":{"x":true}})"), "{\n  \"a\": {\n    \"x\": true\n  }\n}\n");
  // Repeats inside the value that wins, and inside values that lose.
  EXPECT_EQ(Plain(R"([{"k":{"z":1,"z":2},"j":[],"k":[{"m":1,"n":0,"m":{"m":3,"m":4}}]},{"x":0}])"),
            "[\n  {\n    \"k\": [\n      {\n        \"m\": {\n          \"m\": 4\n        },\n"
            "        \"n\": 0\n      }\n    ],\n    \"j\": [\n          ]\n  },\n  {\n    \"x\": 0\n  }\n]\n");
  // Objects with many members are checked another way.
  std::string many = "{";
  std::string expected = "{\n";
  for (int i = 0; i < 40; ++i) {
    many += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Member k7 keeps its place among the 40 while showing 99, the value repeated at the end;
    // every member but the last (i of 39) is followed by a comma.
    expected += "  \"k" + std::to_string(i) + "\": " + std::to_string(i == 7 ? 99 : i) + (i < 39 ? ",\n" : "\n");
  }
  EXPECT_EQ(Plain(many + R"("k7":99})"), expected + "}\n");
}

// Standard terminal codes: 37 for braces, brackets and names, 31 for null, 35 for booleans, 33 for
// numbers and 32 for strings. Each piece is closed by the reset code 0, and commas between values
// stay outside the codes.
TEST(JsonPrinter, ColourWrapsEachPieceInItsCode) {
  const Printed printed = Print(R"({"a":[null,true,false,-1.5,"s",{}],"b":[]})", true);
  ASSERT_TRUE(printed.ok) << printed.error;
  EXPECT_EQ(printed.text,
            "\x1b[37m{\x1b[0m\n"
            "\x1b[37m  \"a\": \x1b[0m\x1b[37m[\n    \x1b[0m"
            "\x1b[31mnull\x1b[0m,\n    "
            "\x1b[35mtrue\x1b[0m,\n    "
            "\x1b[35mfalse\x1b[0m,\n    "
            "\x1b[33m-1.500000\x1b[0m,\n    "
            "\x1b[32m\"s\"\x1b[0m,\n    "
            "\x1b[37m{\x1b[0m\n\x1b[37m\n    }\x1b[0m"
            "\n\x1b[37m  ]\x1b[0m,\n"
            "\x1b[37m  \"b\": \x1b[0m\x1b[37m[\n    \x1b[0m\x1b[37m  ]\x1b[0m"
            "\x1b[37m\n}\x1b[0m\n");
}

TEST(JsonPrinter, WithoutColourNoEscapeCharacterIsWritten) {
  const std::string text = Plain(R"({"a\u001b":[null,true,1,"\u001b[0m",{"b":{}}]})");
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
}

// Each broken document leaves the output empty and the error message set, so nothing is written
// until the whole document parses.
TEST(JsonPrinter, BrokenDocumentsPrintNothing) {
  const std::vector<std::string> broken = {
      "",  " \n",  "{",  R"({"a":1)",  R"({"a":[1,2})",  R"({"a":1,})",  R"({"a" 1})",  R"({1:2})",
      "[1,]",  "[1 2]",  R"({"a":1}})",  R"({"a":1} {"b":2})",  "1 2",  R"({"a":01})",  R"({"a":1.})",
      R"({"a":-})",  R"({"a":.5})",  R"({"a":tru})",  R"({"a":nulls})",  R"({"a":NaN})",  R"({"a":"\x"})",
      R"({"a":"\u12G4"})",  R"({"a":"open})",  "{\"a\":\"tab\tinside\"}",  "{'a':1}",
      "<html><body>Bad gateway</body></html>",  std::string(1025, '[') + std::string(1025, ']'),
  };
  for (const std::string& json : broken) {
    const Printed printed = Print(json);
    EXPECT_FALSE(printed.ok) << json;
    EXPECT_EQ(printed.text, "") << json;
    EXPECT_NE(printed.error, "") << json;
  }
  // 1024 nested lists are accepted while 1025 are refused, so the depth limit lies between them.
  EXPECT_TRUE(Print(std::string(1024, '[') + std::string(1024, ']')).ok);
}

// kObjectOrNull lets only an object or null through. A valid value of another type gets the type
// message, while a cut-off document gets a message of its own.
TEST(JsonPrinter, AnAnswerMustBeAnObjectOrNull) {
  EXPECT_EQ(Print("null", false, JsonTopLevel::kObjectOrNull).text, "null\n");
  EXPECT_EQ(Print(R"({"a":1})", false, JsonTopLevel::kObjectOrNull).text, "{\n  \"a\": 1\n}\n");
  for (const std::string json : {"[1]", "\"text\"", "12", "true", "[", ""}) {
    const Printed printed = Print(json, false, JsonTopLevel::kObjectOrNull);
    EXPECT_FALSE(printed.ok) << json;
    EXPECT_EQ(printed.text, "") << json;
  }
  EXPECT_EQ(Print("[1]", false, JsonTopLevel::kObjectOrNull).error,
            "The JSON element does not have the requested type.");
  EXPECT_EQ(Print(R"({"a":)", false, JsonTopLevel::kObjectOrNull).error,
            "JSON document ended early in the middle of an object or array.");
}

TEST(JsonPrinter, PublicPrintersWriteToStandardOutput) {
  std::string list = "[1]";
  std::string error;
  testing::internal::CaptureStdout();
  // PrintJsonObject refuses a list, leaves standard output empty and passes the decoder's message
  // back through error.
  EXPECT_FALSE(PrintJsonObject(list, error));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(error, "The JSON element does not have the requested type.");

  std::string answer = R"({"id":7234567890123456789})";
  testing::internal::CaptureStdout();
  EXPECT_TRUE(PrintJsonObject(answer, error));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "{\n  \"id\": 7234567890123456789\n}\n");
  EXPECT_EQ(answer, R"({"id":7234567890123456789})");  // unchanged, only padded

  std::string broken = "{]";
  testing::internal::CaptureStdout();
  // JsonPrintColored has no error parameter: it writes the message to standard output after "Error
  // parsing JSON: " and returns false.
  EXPECT_FALSE(JsonPrintColored(broken));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error parsing JSON: The JSON document has an improper structure: missing or superfluous commas, "
            "braces, missing keys, etc.\n");
}

}  // namespace
}  // namespace sn
